/*
 * Holds the batch's column tables and everything that depends on them. batch_find_columns turns
 * the header into places, and batch_read_row, batch_named_cell and batch_row_wire then use those
 * places to pick cells out of each row. On the way out, result_columns and mom_columns each pair a
 * name with the function that makes its cell, and the CSV header, the CSV cells and the map
 * properties are made by walking these same tables. Names and cells therefore line up as long as
 * the same mom_shown is passed for both.
 */
#include "batch/batch_columns.h"

#include "cases/mom_case.h"
#include "formats/blanks.h"
#include "formats/csv.h"
#include "formats/letter_case.h"
#include "formats/number_text.h"
#include "formats/output_names.h"
#include "formats/visible_text.h"
#include "reports/spreadsheet_cells.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>

namespace {

// One column the input may have. The flags and names here drive both the header's check and the
// reading of a row, so a new plain value needs only a table entry and its member in
// typed_structure.
struct input_column {
    std::string_view name;
    std::string_view unit_column = {}; // the column that holds this one's unit
    bool unit_in_cell = false;         // without a unit column, its unit may end its cell: 1010kHz
    bool required = false;
    std::string_view given_before_unit = {}; // how a message names the unit: a field is "1000 mV/m at 1 km"
    // The column this one stands in for, the same value in another unit: the header has one
    // of the two.
    std::string_view instead_of = {};
    typed_value typed_structure::*value = nullptr; // where its cell goes; null: read apart, or not at all
};

// Names are in lower case because header cells are lowered before they are looked up. The order
// matters in one place: freq_khz has to follow freq_mhz, as both write typed_structure::freq and
// the later one wins.
constexpr input_column input_columns[] = {
    {.name = "location"},
    {.name = "field",
        .unit_column = "field_at",
        .required = true,
        .given_before_unit = "mV/m at 1 ",
        .value = &typed_structure::field},
    {.name = "field_at", .required = true},
    {.name = "freq_mhz", .unit_in_cell = true, .value = &typed_structure::freq},
    {.name = "freq_khz", .unit_in_cell = true, .instead_of = "freq_mhz", .value = &typed_structure::freq},
    {.name = "height", .unit_column = "height_unit", .required = true, .value = &typed_structure::height},
    {.name = "height_unit", .required = true},
    {.name = "distance", .unit_column = "distance_unit", .value = &typed_structure::distance},
    {.name = "distance_unit"},
    {.name = "efficiency", .required = true, .value = &typed_structure::efficiency},
    {.name = "direction", .value = &typed_structure::direction},
    {.name = "station"},
    {.name = "station_name"}, // free text: the maps name the station by it
    {.name = "station_lat", .value = &typed_structure::station_lat},
    {.name = "station_lon", .value = &typed_structure::station_lon},
    {.name = "lat", .value = &typed_structure::lat},
    {.name = "lon", .value = &typed_structure::lon},
    {.name = "am_tower"},
    // the study's structure: its base, and its radius or face width
    {.name = "base"},
    {.name = "radius_m"},
    {.name = "face_width"},
    {.name = "faces"},
    // a skirt on the cross-check's grounded structure
    {.name = "skirt_wires"},
    {.name = "skirt_offset_m"},
    {.name = "skirt_face_offset_m"},
    {.name = "skirt_bottom_m"},
    {.name = "skirt_top_m"},
    {.name = "skirt_reactance_ohm"},
    // other stations near the structure, MHz, ";" between them
    {.name = "also_freq_mhz"},
};
constexpr std::size_t input_column_count = std::size(input_columns);
// One past the last index, so it must not be used to index places.number. Header names are
// compared with it first; the other callers of input_index pass names that have to be in the
// table.
constexpr std::size_t no_column = input_column_count;
const char* const distance_columns[] = {"distance", "distance_unit"};
const char* const coordinate_columns[] = {"station_lat", "station_lon", "lat", "lon"};

// The column's place in input_columns; no_column for a name of no meaning here.
std::size_t input_index(std::string_view name)
{
    for (std::size_t c = 0; c < input_column_count; ++c)
        if (input_columns[c].name == name)
            return c;
    return no_column;
}

// A number straight into the text: the shortest that reads back as the same double.
template <std::optional<double> structure_result::*value>
void append_number(std::string& text, const structure_result& r, const std::string&)
{
    // No value gives an empty cell, so a figure that was not computed never looks like 0.
    if (!(r.*value))
        return;
    // The shortest form of a double takes at most 24 characters, as in -2.2250738585072014e-308,
    // so 32 are enough. Should the conversion fail, nothing is appended.
    char digits[32];
    auto [end, ec] = std::to_chars(digits, digits + sizeof digits, *(r.*value));
    text.append(digits, ec == std::errc() ? static_cast<std::size_t>(end - digits) : 0);
}

// Three outcomes: yes, no, or an empty cell where the screening was not made, which must not be
// read as no.
template <std::optional<fcc_screening> structure_result::*value>
void append_screening(std::string& text, const structure_result& r, const std::string&)
{
    if (r.*value)
        text += (r.*value)->applies ? "yes" : "no";
}

// Each cell is appended where it goes, so that a row's numbers cost no string of their own.
struct result_column {
    const char* name;
    void (*append_cell)(std::string& text, const structure_result& result, const std::string& error);
    bool free_text = false; // may hold what CSV quotes; numbers and yes or no never do
};

// The order here is the order of the output's columns. The names and the cells are both produced
// by walking this table, so a column is added or moved in one place.
const result_column result_columns[] = {
    {.name = output_name::field_1km, .append_cell = append_number<&structure_result::field_1km>},
    {.name = output_name::height_wl, .append_cell = append_number<&structure_result::height_wl>},
    {.name = output_name::height_deg, .append_cell = append_number<&structure_result::height_deg>},
    {.name = output_name::distance_km, .append_cell = append_number<&structure_result::dist_km>},
    {.name = output_name::direction_deg, .append_cell = append_number<&structure_result::direction>},
    {.name = output_name::chart_field, .append_cell = append_number<&structure_result::chart_field>},
    {.name = output_name::re_rad_1mi, .append_cell = append_number<&structure_result::re_rad_1mi>},
    {.name = output_name::re_rad_1km, .append_cell = append_number<&structure_result::re_rad_1km>},
    {.name = output_name::ripple_db, .append_cell = append_number<&structure_result::ripple_db>},
    {.name = output_name::fcc_nd, .append_cell = append_screening<&structure_result::fcc_nd>},
    {.name = output_name::fcc_da, .append_cell = append_screening<&structure_result::fcc_da>},
    {.name = output_name::error,
        .append_cell = [](std::string& text, const structure_result&,
                           const std::string& error) { text += error; },
        .free_text = true},
};

// The cross-check's numbers, where all three runs gave theirs.
bool has_check(const structure_mom& mom)
{
    // The cells of the check's own figures go through this test first, so that a failed
    // cross-check leaves them empty instead of showing half a result.
    return mom.computed && mom.check.error.empty();
}

template <mom_field mom_result::*field> std::string mom_field_cell(const structure_mom& mom)
{
    return has_check(mom) ? shortest_text((mom.check.*field).at_1km) : "";
}

// A figure of the detuning; empty where there is none (an open base, a component of the other kind).
template <double mom_detuning::*value> std::string detuning_cell(const structure_mom& mom)
{
    // Only the reactance may be zero or negative, as a capacitive one is. For the other figures
    // zero or less means there is none: a detuning by an inductor has no capacitance to show.
    double v = mom.check.detuned.*value;
    return has_check(mom) && std::isfinite(v) && (value == &mom_detuning::reactance_ohms || v > 0.0)
        ? shortest_text(v)
        : "";
}

// A figure of a ripple that was computed.
std::string detunes_cell(const structure_mom& mom)
{
    return has_check(mom) ? (mom.check.detuned.detunes ? "yes" : "no") : "";
}

// A skirt's figure, where its runs gave it; a component's size only for its own kind.
template <double skirt_result::*value> std::string skirt_cell(const structure_mom& mom)
{
    // Two errors can empty this cell: the cross-check's own and the skirt's. A failed skirt leaves
    // the other figures of the check in place.
    if (!has_check(mom) || !mom.check.skirt || !mom.check.skirt->error.empty())
        return "";
    double v = (*mom.check.skirt).*value;
    // Only the two component sizes have to be above zero. A field or share of exactly 0 is a
    // result and is shown.
    bool sized = value == &skirt_result::inductance_uh || value == &skirt_result::capacitance_pf;
    return std::isfinite(v) && (!sized || v > 0.0) ? shortest_text(v) : "";
}

std::string skirt_detunes_cell(const structure_mom& mom)
{
    if (!has_check(mom) || !mom.check.skirt || !mom.check.skirt->error.empty())
        return "";
    return mom.check.skirt->detunes ? "yes" : "no";
}

std::string also_reactances_cell(const structure_mom& mom)
{
    std::string cell;
    for (const also_station& also : mom.also)
        cell += (cell.empty() ? "" : ";") +
            (also.error.empty() && std::isfinite(also.detuned.reactance_ohms)
                    ? shortest_text(also.detuned.reactance_ohms)
                    : std::string());
    return cell;
}

std::string network_kind(const lc_network& n)
{
    return lc_kind_name(n.kind);
}
std::string network_inductance(const lc_network& n)
{
    return shortest_text(n.inductance_uh);
}
std::string network_capacitance(const lc_network& n)
{
    return shortest_text(n.capacitance_pf);
}

// One figure of each network that fits, ";" between them.
template <std::string (*figure)(const lc_network&)> std::string network_cell(const structure_mom& mom)
{
    // The kind, inductance and capacitance columns walk the networks in the same order, so the
    // second entry of each belongs to the second network. Inductances of 1.5 and 20 give "1.5;20".
    std::string cell;
    if (mom.network)
        for (const lc_network& n : mom.network->networks)
            cell += (cell.empty() ? "" : ";") + figure(n);
    return cell;
}

std::string skirt_top_cell(const structure_mom& mom)
{
    if (!has_check(mom) || !mom.check.skirt || !mom.check.skirt->error.empty())
        return "";
    return shortest_text(mom.check.skirt->geometry.top_m);
}

template <std::optional<ripple_result> structure_mom::*ripple, double ripple_result::*value>
std::string ripple_cell(const structure_mom& mom)
{
    // A ripple answers for itself with its own error and does not ask has_check. The same code
    // serves the plain and the detuned ripple, chosen by the first template argument.
    const std::optional<ripple_result>& r = mom.*ripple;
    return r && r->error.empty() && std::isfinite((*r).*value) ? shortest_text((*r).*value) : "";
}

struct mom_column {
    const char* name;
    bool needs_am_tower = false; // there only when the batch has an am_tower column
    bool needs_skirt = false;    // there only when the batch has a skirt
    bool needs_also = false;     // there only when the batch has other stations' frequencies
    std::string (*cell)(const structure_mom& mom);
};

// As with result_columns, the order is that of the output. An entry without a needs_ flag is there
// whenever the cross-check runs; the flagged groups come and go with the whole batch, not with a
// single row.
const mom_column mom_columns[] = {
    {.name = output_name::mom_grounded_1km, .cell = mom_field_cell<&mom_result::grounded>},
    {.name = output_name::mom_insulated_1km, .cell = mom_field_cell<&mom_result::insulated>},
    {.name = output_name::mom_tuned_1km, .cell = mom_field_cell<&mom_result::tuned>},
    {.name = output_name::mom_detuned_1km, .cell = detuning_cell<&mom_detuning::at_1km>},
    {.name = output_name::mom_detuned_reactance_ohm, .cell = detuning_cell<&mom_detuning::reactance_ohms>},
    {.name = output_name::mom_detuned_inductance_uh, .cell = detuning_cell<&mom_detuning::inductance_uh>},
    {.name = output_name::mom_detuned_capacitance_pf, .cell = detuning_cell<&mom_detuning::capacitance_pf>},
    {.name = output_name::mom_detuned_detunes, .cell = detunes_cell},
    {.name = output_name::mom_textbook_below,
        .cell =
            [](const structure_mom& mom) { return has_check(mom) ? textbook_below_names(mom.check) : ""; }},
    {.name = output_name::mom_error, .cell = mom_errors},
    {.name = output_name::mom_ripple_db,
        .needs_am_tower = true,
        .cell = ripple_cell<&structure_mom::ripple, &ripple_result::max_deviation_db>},
    {.name = output_name::mom_ripple_above_rms_db,
        .needs_am_tower = true,
        .cell = ripple_cell<&structure_mom::ripple, &ripple_result::above_rms_db>},
    {.name = output_name::mom_ripple_below_rms_db,
        .needs_am_tower = true,
        .cell = ripple_cell<&structure_mom::ripple, &ripple_result::below_rms_db>},
    {.name = output_name::mom_ripple_detuned_db,
        .needs_am_tower = true,
        .cell = ripple_cell<&structure_mom::detuned_ripple, &ripple_result::max_deviation_db>},
    {.name = output_name::mom_skirt_1km, .needs_skirt = true, .cell = skirt_cell<&skirt_result::at_1km>},
    {.name = output_name::mom_skirt_share, .needs_skirt = true, .cell = skirt_cell<&skirt_result::share>},
    {.name = output_name::mom_skirt_reactance_ohm,
        .needs_skirt = true,
        .cell = skirt_cell<&skirt_result::reactance_ohms>},
    {.name = output_name::mom_skirt_inductance_uh,
        .needs_skirt = true,
        .cell = skirt_cell<&skirt_result::inductance_uh>},
    {.name = output_name::mom_skirt_capacitance_pf,
        .needs_skirt = true,
        .cell = skirt_cell<&skirt_result::capacitance_pf>},
    {.name = output_name::mom_skirt_top_m, .needs_skirt = true, .cell = skirt_top_cell},
    {.name = output_name::mom_skirt_detunes, .needs_skirt = true, .cell = skirt_detunes_cell},
    {.name = output_name::mom_also_reactance_ohm, .needs_also = true, .cell = also_reactances_cell},
    {.name = output_name::mom_network_kind, .needs_also = true, .cell = network_cell<network_kind>},
    {.name = output_name::mom_network_inductance_uh,
        .needs_also = true,
        .cell = network_cell<network_inductance>},
    {.name = output_name::mom_network_capacitance_pf,
        .needs_also = true,
        .cell = network_cell<network_capacitance>},
    {.name = output_name::mom_network_none,
        .needs_also = true,
        .cell = [](const structure_mom& mom) { return mom.network ? mom.network->none : std::string(); }},
};

// A column is left out when it needs something the batch lacks. With only shown.skirt set, the
// unflagged and the needs_skirt columns remain.
bool shows(const mom_column& column, mom_shown shown)
{
    return (shown.am_tower || !column.needs_am_tower) && (shown.skirt || !column.needs_skirt) &&
        (shown.also || !column.needs_also);
}

// The cell at `place` without the blanks around it; empty where the row has no such cell.
std::string_view trimmed_cell(const std::vector<csv_field>& fields, int place)
{
    // A place is -1 when the header lacks the column, and a row may have fewer cells than the
    // header. Both read as an empty cell. The view returned points into the field's text, so the
    // fields must outlive it.
    if (place < 0 || place >= static_cast<int>(fields.size()))
        return {};
    return without_blanks_around(fields[static_cast<std::size_t>(place)].text);
}

// The cell as a message shows it: without the blanks around it, in the case it was typed.
std::string cell_text(const std::vector<csv_field>& fields, int place)
{
    return std::string(trimmed_cell(fields, place));
}

// How a message names the cells of `column`: "1000 mV/m at 1 km", as they were typed.
std::string given_text(const input_column& column, std::string_view number, std::string_view unit)
{
    // The blank goes in only after a number: "1000" and "km" with the field's prefix give "1000
    // mV/m at 1 km", while an empty number gives "mV/m at 1 km" without a leading blank.
    std::string given(number);
    if (!unit.empty())
        given += (given.empty() ? "" : " ") + std::string(column.given_before_unit) + std::string(unit);
    return given;
}

// Names are taken as a reference to the array itself, so std::begin and std::end know its length.
bool all_there(const batch_places& places, const auto& names)
{
    return std::all_of(std::begin(names), std::end(names),
        [&](const char* name) { return places.number[input_index(name)] >= 0; });
}

} // namespace

// The one rule for comparing header cells: case and the blanks around a name do not count.
// output_header uses it too, to find the input columns that the batch's own replace.
std::string batch_column_name(const std::string& cell)
{
    return lower_trimmed(cell);
}

std::string batch_find_columns(const std::vector<std::string>& header, batch_places& places)
{
    // -1 means that the header has no such column; trimmed_cell turns it into an empty cell.
    places.number.assign(input_column_count, -1);
    for (std::size_t i = 0; i < header.size(); ++i) {
        std::string name = lower_trimmed(header[i]);
        std::size_t c = input_index(name);
        // An unknown column is no fault. It has no place here and can still be passed through to
        // the output.
        if (c == no_column)
            continue;
        // Names are compared after lowering and trimming, so "Height" and " height" are the same
        // column twice.
        if (places.number[c] >= 0)
            return "line 1: the column \"" + name + "\" is there twice";
        places.number[c] = static_cast<int>(i);
    }
    for (std::size_t c = 0; c < input_column_count; ++c)
        if (input_columns[c].required && places.number[c] < 0)
            return "line 1: the header has no column \"" + std::string(input_columns[c].name) + "\"";
    for (const input_column& column : input_columns) {
        if (column.instead_of.empty())
            continue;
        bool alternative = places.number[input_index(column.name)] >= 0;
        bool usual = places.number[input_index(column.instead_of)] >= 0;
        // Equal means both or neither. Both would leave two values for one quantity, and neither
        // would leave it without one; `usual` then tells which of the two messages to build.
        if (alternative == usual)
            return "line 1: the header has " + std::string(usual ? "both the columns" : "neither the column") +
                " \"" + std::string(column.instead_of) + "\" " + (usual ? "and" : "nor") + " \"" +
                std::string(column.name) + "\": give one of them";
    }
    // The unit of a frequency typed as a bare number follows from which of the two columns is
    // there: 1010 under freq_khz is in kHz.
    places.freq_bare = places.number[input_index("freq_khz")] >= 0 ? bare_frequency::khz : bare_frequency::mhz;
    // The distance may be given or follow from two pairs of coordinates. One full set of columns
    // is enough, but parts of both are not.
    if (!all_there(places, distance_columns) && !all_there(places, coordinate_columns))
        return "line 1: the header has neither the columns \"distance\" and \"distance_unit\" nor "
               "\"station_lat\", \"station_lon\", \"lat\" and \"lon\"";
    // For each value column, the place of the column with its unit. It stays -1 where the value
    // has no unit column or the header lacks it, and the unit then reads as empty.
    places.unit.assign(input_column_count, -1);
    for (std::size_t c = 0; c < input_column_count; ++c)
        if (!input_columns[c].unit_column.empty())
            places.unit[c] = places.number[input_index(input_columns[c].unit_column)];
    places.location = places.number[input_index("location")];
    places.station = places.number[input_index("station")];
    places.station_name = places.number[input_index("station_name")];
    places.am_tower = places.number[input_index("am_tower")];
    places.face_width = places.number[input_index("face_width")];
    places.faces = places.number[input_index("faces")];
    // One skirt column is enough to turn the skirt on for the batch; run_batch then adds the
    // skirt's output columns for all rows.
    places.skirt = false;
    for (const char* name : {skirt_column_names.wires, skirt_column_names.offset, skirt_column_names.face_offset,
             skirt_column_names.bottom, skirt_column_names.top, skirt_column_names.reactance})
        places.skirt = places.skirt || places.number[input_index(name)] >= 0;
    places.also = places.number[input_index("also_freq_mhz")] >= 0;
    return "";
}

// Fills row.typed from row.fields without judging the numbers. The values are views into the
// fields and into row.texts, so neither may change while the typed structure is in use. Messages
// are added to row.errors, which is not cleared here.
void batch_read_row(batch_row& row, const batch_places& places, bool with_am_tower, bool for_messages)
{
    typed_structure& typed = row.typed;
    // Drops the texts kept for the previous row, along with any views into them.
    row.texts.clear();
    for (std::size_t c = 0; c < input_column_count; ++c) {
        const input_column& column = input_columns[c];
        // Columns without a member are read elsewhere: as another column's unit, by their own
        // place, or by name.
        if (!column.value)
            continue;
        // A column that stands in for another comes after it in the table, so that of the
        // two the one the header has is read last.
        if (!column.instead_of.empty() && places.number[c] < 0)
            continue;
        typed_value& value = typed.*column.value;
        std::string_view number = trimmed_cell(row.fields, places.number[c]);
        std::string_view unit =
            !column.unit_column.empty() ? trimmed_cell(row.fields, places.unit[c]) : std::string_view();
        // A unit written into the number's cell (0.25wl) is read as the command line reads it.
        if ((column.unit_in_cell || !column.unit_column.empty()) && unit.empty())
            value = typed_with_unit(column.name, number);
        else
            value = {number, unit, column.name, {}};
        // Named only for messages: the names of the values of a row without one are never read.
        value.given = for_messages ? row.texts.keep(given_text(column, number, unit)) : std::string_view();
    }
    typed.freq_bare = places.freq_bare;
    typed.am_tower = {};
    if (with_am_tower) {
        typed.am_tower = typed_with_unit("am_tower", trimmed_cell(row.fields, places.am_tower));
        typed.am_tower.given =
            for_messages ? typed.am_tower.given : std::string_view();
    }
    // An empty cell, or no such column, means both kinds. An unknown word also leaves both in
    // place, but the row gets an error that quotes it.
    std::string_view station = trimmed_cell(row.fields, places.station);
    typed.station = station_kind::both;
    if (equal_in_any_case(station, "nd"))
        typed.station = station_kind::non_directional;
    else if (equal_in_any_case(station, "da"))
        typed.station = station_kind::directional;
    else if (!station.empty())
        row.errors.push_back(
            "station " + visible_text(station) + " is not a station kind: give nd or da");
}

// Appends the names in the order in which batch_append_result_cells and then
// batch_append_mom_cells write the cells. A change in that order, or another `shown`, would put
// figures under the wrong headings.
void batch_append_result_names(std::vector<std::string>& names, bool mom, mom_shown shown)
{
    for (const result_column& column : result_columns)
        names.push_back(column.name);
    if (!mom)
        return;
    for (const mom_column& column : mom_columns)
        if (shows(column, shown))
            names.push_back(column.name);
}

// Reads a column that has no member in typed_structure. `name` must be in input_columns, and its
// characters must outlive the result, which refers to them.
typed_value batch_named_cell(
    const std::vector<csv_field>& fields, const batch_places& places, const char* name, typed_texts& texts)
{
    // cell_text returns a temporary string, so it goes into `texts`, and the value's views last as
    // long as that store keeps it.
    std::string_view text = texts.keep(cell_text(fields, places.number[input_index(name)]));
    return {text, "", name, text};
}

// `first` tells csv_append_field whether the cell opens the row. Making the cell inert comes
// before the CSV quoting, so that the quotes go around the changed text.
void batch_append_cell(std::string& csv, const std::string& cell, bool first, cell_form form)
{
    if (form == cell_form::inert)
        csv_append_field(csv, spreadsheet_inert(cell), first);
    else
        csv_append_field(csv, cell, first);
}

void batch_append_result_cells(
    std::string& csv, const structure_result& result, const std::string& error, cell_form form)
{
    // spreadsheet_inert needs the whole cell, so here each one is built in a string of its own.
    // The other way below writes numbers straight into the row.
    if (form == cell_form::inert) {
        for (const result_column& column : result_columns) {
            std::string cell;
            column.append_cell(cell, result, error);
            batch_append_cell(csv, cell, false, form);
        }
        return;
    }
    for (const result_column& column : result_columns) {
        // Free text may need quoting, so it goes through csv_append_field. This branch writes
        // `error` whatever the column is: a second free text column would need its own text here.
        if (column.free_text) {
            csv_append_field(csv, error, false);
            continue;
        }
        // The comma comes first because the row already has cells before the results. An empty
        // figure still gets its comma, which keeps the later columns in place.
        csv += ',';
        column.append_cell(csv, result, error);
    }
}

void batch_append_mom_cells(std::string& csv, const structure_mom& mom, mom_shown shown, cell_form form)
{
    for (const mom_column& column : mom_columns)
        if (shows(column, shown))
            batch_append_cell(csv, column.cell(mom), false, form);
}

// The same names as in the CSV header, but as a list of their own. Entry i goes with entry i of
// batch_mom_cells when both get the same `shown`.
std::vector<std::string> batch_mom_names(mom_shown shown)
{
    std::vector<std::string> names;
    for (const mom_column& column : mom_columns)
        if (shows(column, shown))
            names.push_back(column.name);
    return names;
}

std::vector<std::string> batch_mom_cells(const structure_mom& mom, mom_shown shown)
{
    std::vector<std::string> cells;
    for (const mom_column& column : mom_columns)
        if (shows(column, shown))
            cells.push_back(column.cell(mom));
    return cells;
}

namespace {

// Gives a cell its type on the map: empty becomes null, text that reads as a decimal becomes a
// number, and the rest, such as yes, stays text.
map_value property_value(const std::string& cell)
{
    double number = 0;
    if (cell.empty())
        return nullptr;
    if (read_decimal(cell, &number))
        return number;
    return cell;
}

} // namespace

// Goes through the same cell text as the CSV, so the map and the table agree. The numbers are
// written in their shortest exact form, so reading them back loses nothing.
void batch_append_result_properties(
    std::vector<map_property>& properties, const structure_result& result, const std::string& error)
{
    for (const result_column& column : result_columns) {
        std::string cell;
        column.append_cell(cell, result, error);
        properties.push_back({column.name, property_value(cell)});
    }
}

// Left-out columns add no property at all, while a shown column without a figure adds a null.
void batch_append_mom_properties(
    std::vector<map_property>& properties, const structure_mom& mom, mom_shown shown)
{
    for (const mom_column& column : mom_columns)
        if (shows(column, shown))
            properties.push_back({column.name, property_value(column.cell(mom))});
}

// Lays one row's skirt, other frequencies and lattice over `settings` and returns "" or what is
// wrong. Settings are changed in place and an empty cell leaves the value as it was, so each row
// needs to start from the batch's settings, not from those of the row before. After a message they
// may be partly changed.
std::string batch_row_wire(
    const std::vector<csv_field>& fields, const batch_places& places, mom_settings& settings)
{
    auto cell = [&](const char* name) { return trimmed_cell(fields, places.number[input_index(name)]); };
    const skirt_names& n = skirt_column_names;
    std::string skirt = read_skirt(
        {cell(n.wires), cell(n.offset), cell(n.face_offset), cell(n.bottom), cell(n.top), cell(n.reactance)}, n,
        settings.skirt);
    if (!skirt.empty())
        return skirt;
    std::string_view also = cell("also_freq_mhz");
    if (!also.empty()) {
        // The row's list replaces the one the settings came with instead of adding to it.
        settings.also_freq_mhz.clear();
        std::string problem = read_also_freqs(also, "also_freq_mhz", settings.also_freq_mhz);
        if (!problem.empty())
            return problem;
    }
    std::string width_text = cell_text(fields, places.face_width);
    std::string faces_text = cell_text(fields, places.faces);
    // Without a lattice of its own, the row's skirt is placed from the one already in the
    // settings, if any.
    if (width_text.empty() && faces_text.empty())
        return place_skirt_from_faces(settings.skirt, settings.lattice, n);
    // Three faces unless the row says otherwise: a face_width of 0.6 alone gives {0.6, 3}.
    int faces = 3;
    if (!faces_text.empty() && !read_faces(faces_text, faces))
        return "faces " + visible_text(faces_text) + " is not a lattice's count of faces: give 3 or 4";
    double width;
    // Reached with an empty width only when faces was given, so the message has something to
    // quote.
    if (width_text.empty())
        return "faces " + visible_text(faces_text) + " needs a face_width";
    // Written as !(width > 0.0) so that NaN is refused along with zero and negative widths.
    if (!read_decimal(width_text, &width) || !(width > 0.0))
        return "face_width " + visible_text(width_text) + " is not a positive number of metres";
    mom_settings_face_width(width, faces, settings.radius_m, settings.radius_from);
    settings.lattice = lattice_faces{width, faces};
    // Placed last, because the skirt's offset from a face can only be worked out once the row's
    // lattice is in the settings.
    return place_skirt_from_faces(settings.skirt, settings.lattice, n);
}
