/*
 * Turns a pair of station and structure into output cells, a CSV line or a JSON object. A single
 * table of columns, each a name with a function that reads its cell from the row, drives each of
 * these forms, so names and order agree between them. Columns added by other steps follow the
 * table's own and are found by the pair's index. For JSON the caller writes the beginning, then
 * the pairs from index 0 upwards, then the end with their number; for CSV the header comes first
 * and then the rows.
 */
#include "reports/near_output.h"

#include "fcc/records.h"
#include "formats/csv.h"
#include "formats/number_text.h"
#include "formats/output_names.h"
#include "reports/spreadsheet_cells.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <variant>

namespace {

// The functions are lambdas without captures, which convert to plain function pointers; a cell can
// therefore depend on its row alone.
struct near_column {
    const char* name;
    near_cell (*cell)(const near_row& row);
};

// A missing value becomes the empty cell rather than 0, so a reader can tell "not known" from a
// real zero.
near_cell number_or_empty(const std::optional<double>& value)
{
    if (!value)
        return std::monostate{};
    return *value;
}

// An empty string becomes the empty cell: the CSV field looks the same either way, but JSON then
// gives null instead of an empty string.
near_cell text_or_empty(const std::string& text)
{
    if (text.empty())
        return std::monostate{};
    return text;
}

// The site asked about has no registration and no owner.
bool registered(const near_row& r)
{
    return !r.structure->registration_number.empty();
}

// The columns in their order: the first six answer the question, the rest say why.
const near_column columns[] = {
    {output_name::call_sign, [](const near_row& r) -> near_cell { return r.station->call_sign; }},
    {output_name::facility_id,
        [](const near_row& r) -> near_cell { return std::to_string(r.station->facility_id); }},
    {output_name::asr_registration,
        [](const near_row& r) -> near_cell { return text_or_empty(r.structure->registration_number); }},
    {output_name::distance_km, [](const near_row& r) -> near_cell { return r.geometry.distance_km; }},
    {output_name::notice, [](const near_row& r) -> near_cell { return r.verdict.screening.applies; }},
    {output_name::borderline,
        [](const near_row& r) -> near_cell { return r.verdict.distance_borderline || r.verdict.height_borderline; }},
    {output_name::station_tower, [](const near_row& r) -> near_cell { return r.station_tower; }},
    {output_name::antenna_system_id,
        [](const near_row& r) -> near_cell { return std::to_string(r.station->antenna_system_id); }},
    {output_name::hours, [](const near_row& r) -> near_cell { return hours_text(r.station->hours); }},
    {output_name::ant_mode, [](const near_row& r) -> near_cell { return text_or_empty(r.station->ant_mode); }},
    {output_name::station,
        [](const near_row& r) -> near_cell { return std::string(r.station->directional ? "da" : "nd"); }},
    {output_name::freq_mhz, [](const near_row& r) -> near_cell { return r.station->frequency_khz / 1000.0; }},
    {output_name::power_kw, [](const near_row& r) -> near_cell { return r.station->power_kw; }},
    {output_name::station_lat, [](const near_row& r) -> near_cell { return r.station->nad83.latitude_deg; }},
    {output_name::station_lon, [](const near_row& r) -> near_cell { return r.station->nad83.longitude_deg; }},
    {output_name::station_lat_nad27, [](const near_row& r) -> near_cell { return r.station->nad27_latitude_deg; }},
    {output_name::station_lon_nad27,
        [](const near_row& r) -> near_cell { return r.station->nad27_longitude_deg; }},
    {output_name::datum_transformation,
        [](const near_row& r) -> near_cell { return text_or_empty(r.station->nad83.transformation); }},
    {output_name::datum_accuracy_m,
        [](const near_row& r) -> near_cell { return number_or_empty(r.station->nad83.accuracy_m); }},
    {output_name::asr_owner, [](const near_row& r) -> near_cell { return text_or_empty(r.structure->owner); }},
    {output_name::structure_type,
        [](const near_row& r) -> near_cell { return text_or_empty(r.structure->structure_type); }},
    {output_name::structure_status,
        [](const near_row& r) -> near_cell {
            // Without a registration there is no status to report, so the code is not looked up
            // and the cell stays empty.
            if (!registered(r))
                return std::monostate{};
            return structure_status_text(r.structure->status_code);
        }},
    {output_name::height_m, [](const near_row& r) -> near_cell { return r.structure->overall_height_m; }},
    {output_name::structure_height_m,
        [](const near_row& r) -> near_cell { return number_or_empty(r.structure->structure_height_m); }},
    {output_name::lat, [](const near_row& r) -> near_cell { return r.structure->latitude_deg; }},
    {output_name::lon, [](const near_row& r) -> near_cell { return r.structure->longitude_deg; }},
    {output_name::direction_deg, [](const near_row& r) -> near_cell { return r.geometry.bearing_from_station_deg; }},
    {output_name::direction_back_deg,
        [](const near_row& r) -> near_cell { return r.geometry.bearing_from_structure_deg; }},
    {output_name::fcc_paragraph, [](const near_row& r) -> near_cell { return std::string(r.verdict.paragraph); }},
    {output_name::fcc_distance_limit_km,
        [](const near_row& r) -> near_cell { return r.verdict.screening.distance_limit_km; }},
    {output_name::fcc_height_deg, [](const near_row& r) -> near_cell { return r.verdict.height_deg; }},
    {output_name::fcc_height_limit_deg,
        [](const near_row& r) -> near_cell { return r.verdict.screening.height_limit_deg; }},
    {output_name::borderline_distance, [](const near_row& r) -> near_cell { return r.verdict.distance_borderline; }},
    {output_name::borderline_height, [](const near_row& r) -> near_cell { return r.verdict.height_borderline; }},
    {output_name::field_1km, [](const near_row& r) -> near_cell { return number_or_empty(r.estimate.field_1km); }},
    {output_name::height_wl, [](const near_row& r) -> near_cell { return r.estimate.height_wl; }},
    {output_name::height_deg, [](const near_row& r) -> near_cell { return r.estimate.height_deg; }},
    {output_name::chart_field, [](const near_row& r) -> near_cell { return number_or_empty(r.estimate.chart_field); }},
    {output_name::re_rad_1mi, [](const near_row& r) -> near_cell { return number_or_empty(r.estimate.re_rad_1mi); }},
    {output_name::re_rad_1km, [](const near_row& r) -> near_cell { return number_or_empty(r.estimate.re_rad_1km); }},
    {output_name::ripple_db, [](const near_row& r) -> near_cell { return number_or_empty(r.estimate.ripple_db); }},
    {output_name::error, [](const near_row& r) -> near_cell { return text_or_empty(r.estimate.error); }},
};

// A cell holds one alternative at a time, so the order of the tests does not matter; the empty
// cell matches none of them and falls through to the empty text.
std::string csv_text(const near_cell& cell)
{
    if (const auto* text = std::get_if<std::string>(&cell))
        return *text;
    if (const auto* number = std::get_if<double>(&cell))
        return shortest_text(*number);
    if (const auto* yes = std::get_if<bool>(&cell))
        return *yes ? "yes" : "no";
    return "";
}

// Keeps the cell's type where the CSV flattens it to text: 1.5 stays a number, yes is true, and
// the empty cell falls through to null.
nlohmann::ordered_json json_value(const near_cell& cell)
{
    if (const auto* text = std::get_if<std::string>(&cell))
        return *text;
    if (const auto* number = std::get_if<double>(&cell))
        return *number;
    if (const auto* yes = std::get_if<bool>(&cell))
        return *yes;
    return nullptr;
}

} // namespace

std::vector<std::pair<const char*, near_cell>> near_cells(const near_row& row)
{
    std::vector<std::pair<const char*, near_cell>> cells;
    for (const near_column& column : columns)
        cells.emplace_back(column.name, column.cell(row));
    return cells;
}

// Must walk the table and then the extras in the same order as near_csv_append, or the names no
// longer stand over their values.
std::string near_csv_header(const std::vector<const near_extra_columns*>& extras)
{
    std::string out;
    // `first` is true for the line's first field only; the extras pass false because the table
    // before them is never empty.
    bool first = true;
    for (const near_column& column : columns) {
        csv_append_field(out, column.name, first);
        first = false;
    }
    for (const near_extra_columns* extra : extras)
        for (const std::string& name : extra->names)
            csv_append_field(out, name, false);
    out += "\r\n";
    return out;
}

// `index` is the row's position in the answer, which picks the line of cells in each extra. Each
// extra must have a row at that index, with as many cells as it has names, for the fields to line
// up with the header.
void near_csv_append(std::string& out, const near_row& row, std::size_t index, bool spreadsheet_safe,
    const std::vector<const near_extra_columns*>& extras)
{
    bool first = true;
    for (const near_column& column : columns) {
        near_cell cell = column.cell(row);
        std::string text = csv_text(cell);
        // Only text cells are changed: a longitude of -75.002 starts with a minus sign, yet must
        // stay a number for the spreadsheet. The extras carry no type, so each of their cells goes
        // through the same call below.
        if (spreadsheet_safe && std::holds_alternative<std::string>(cell))
            text = spreadsheet_inert(text);
        csv_append_field(out, text, first);
        first = false;
    }
    for (const near_extra_columns* extra : extras)
        for (const std::string& cell : extra->rows[index])
            csv_append_field(out, spreadsheet_safe ? spreadsheet_inert(cell) : cell, false);
    out += "\r\n";
}

// Leaves the object and its array open; near_json_append and near_json_end complete them.
std::string near_json_begin()
{
    return "{\n  \"schema_version\": " + std::to_string(output_name::schema_version) + ",\n  \"pairs\": [";
}

// Appends one pair on one line. `index` does two jobs, choosing the separator and the extras' row,
// so pairs must be appended in the answer's order, starting at 0.
void near_json_append(std::string& out, const near_row& row, std::size_t index,
    const std::vector<const near_extra_columns*>& extras)
{
    nlohmann::ordered_json pair = nlohmann::ordered_json::object();
    // An ordered object keeps its keys in insertion order, so they follow the CSV's columns.
    // Assigning to a key twice keeps only the last value, so an extra's name must differ from the
    // table's.
    for (const near_column& column : columns)
        pair[column.name] = json_value(column.cell(row));
    for (const near_extra_columns* extra : extras) {
        for (std::size_t i = 0; i < extra->names.size(); i++) {
            const std::string& text = extra->rows[index][i];
            double number = 0;
            // the figures as numbers, the verdicts and messages as text
            if (text.empty())
                pair[extra->names[i]] = nullptr;
            else if (read_decimal(text, &number))
                pair[extra->names[i]] = number;
            else
                pair[extra->names[i]] = text;
        }
    }
    // The separator goes before the pair, since at this point it is not known whether another one
    // follows.
    out += index == 0 ? "\n    " : ",\n    ";
    out += pair.dump();
}

// With no pairs the bracket closes at once, giving an empty list; after at least one pair it goes
// on a line of its own. `pairs` must be the number appended.
std::string near_json_end(std::size_t pairs)
{
    return pairs == 0 ? "]\n}\n" : "\n  ]\n}\n";
}

// A null meaning marks an unknown code; the single character is then shown, so the reader still
// sees what the record held.
std::string structure_status_text(char code)
{
    const char* meaning = fcc::asr_status_meaning(code);
    return meaning ? meaning : std::string(1, code);
}

// The switch has no default, which lets a compiler warn about an enumerator added later; a value
// outside the named ones gives the empty text.
std::string hours_text(fcc::operating_hours hours)
{
    switch (hours) {
    case fcc::operating_hours::unlimited: return "unlimited";
    case fcc::operating_hours::day: return "day";
    case fcc::operating_hours::night: return "night";
    case fcc::operating_hours::critical_hours: return "critical hours";
    }
    return "";
}
