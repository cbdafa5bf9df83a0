#include "batch/batch_row_work.h"

#include "formats/blanks.h"
#include "formats/number_text.h"
#include "formats/visible_text.h"
#include "mom/joined_check.h"
#include "reports/spreadsheet_cells.h"

namespace {

// A row the cross-check is not asked of: the estimate's numbers are not there.
const structure_result no_estimate{};

std::string joined(const std::vector<std::string>& errors)
{
    std::string text;
    for (const std::string& error : errors)
        text += (text.empty() ? "" : "; ") + error;
    return text;
}

map_notice notice_of(const structure_result& r)
{
    if (!r.fcc_nd && !r.fcc_da)
        return map_notice::unknown;
    bool required = (r.fcc_nd && r.fcc_nd->applies) || (r.fcc_da && r.fcc_da->applies);
    return required ? map_notice::required : map_notice::not_required;
}

std::string field_text(const std::vector<csv_field>& fields, std::size_t i)
{
    return i < fields.size() ? std::string(fields[i].text) : std::string();
}

// The row as the maps show it: its station, and the structure with every cell of its output
// row as a property.
void add_to_map(chunk_output& out, const std::vector<csv_field>& fields, long line, const batch_work& work,
    const structure_result& r, const structure_mom* mom, const std::string& error)
{
    if (!r.lat || !r.lon || !r.station_lat || !r.station_lon) {
        ++out.rows_off_the_map;
        return;
    }
    std::string name = "line " + std::to_string(line);
    int location = work.places.location;
    if (location >= 0 && !field_text(fields, static_cast<std::size_t>(location)).empty())
        name = field_text(fields, static_cast<std::size_t>(location));
    map_structure structure{
        .name = name, .lat_deg = *r.lat, .lon_deg = *r.lon, .notice = notice_of(r), .properties = {}};
    structure.properties.push_back({"line", static_cast<double>(line)});
    for (std::size_t i = 0; i < work.header.size(); ++i)
        if (work.passed_through[i])
            structure.properties.push_back(
                {work.header[i], i < fields.size() ? map_value(field_text(fields, i)) : map_value(nullptr)});
    batch_append_result_properties(structure.properties, r, error);
    if (mom)
        batch_append_mom_properties(
            structure.properties, *mom, {work.has_am_tower, work.has_skirt, work.has_also});
    out.map.structures.push_back(std::move(structure));
    if (!r.freq || !r.wavelength_m)
        return;
    map_station station{.name = "station at " + shortest_text(*r.station_lat) + "," +
            shortest_text(*r.station_lon) + ", " + shortest_text(*r.freq) + " MHz",
        .lat_deg = *r.station_lat,
        .lon_deg = *r.station_lon,
        .wavelength_m = *r.wavelength_m,
        .properties = {
            {"freq_mhz", *r.freq}, {"station_lat", *r.station_lat}, {"station_lon", *r.station_lon}}};
    std::string station_name = work.places.station_name >= 0
        ? visible_text(without_blanks_around(field_text(fields, static_cast<std::size_t>(work.places.station_name))))
        : "";
    if (!station_name.empty()) {
        station.name = station_name + ": " + station.name;
        station.properties.push_back({"station_name", station_name});
    }
    out.map.stations.push_back(std::move(station));
}

// The row's structure assessed, its reading's messages in `row.errors`.
structure_result assess_row(batch_row& row, const batch_work& work, bool for_messages)
{
    row.errors.clear();
    std::size_t header_size = work.header_size;
    std::size_t field_count = row.fields.size();
    if (field_count != header_size)
        row.errors.push_back("the row has " + std::to_string(field_count) +
            (field_count == 1 ? " field" : " fields") + ", the header " + std::to_string(header_size));
    batch_read_row(row, work.places, work.has_am_tower, for_messages);
    return assess_structure(row.typed);
}

// The structure of the row split into `row.fields`, with the messages of its reading in
// `row.errors` and its assessment's after them. Most rows have no message: their cells are
// read once, as numbers, not as messages show them.
structure_result assess_split_row(batch_row& row, const batch_work& work)
{
    structure_result r = assess_row(row, work, false);
    if (!row.errors.empty() || !r.errors.empty())
        r = assess_row(row, work, true);
    row.errors.insert(row.errors.end(), r.errors.begin(), r.errors.end());
    return r;
}

// The row's output appended to `out`: its own fields, its results and, with the cross-check,
// `mom`'s; its messages for standard error.
void append_result_row(chunk_output& out, const std::vector<csv_field>& fields, long line,
    const batch_work& work, std::vector<std::string>& errors, const structure_result& r,
    const structure_mom* mom)
{
    cell_form form = work.spreadsheet_safe ? cell_form::inert : cell_form::as_is;
    if (form == cell_form::inert) {
        bool first = true;
        for (std::size_t i = 0; i < work.header_size; ++i)
            if (work.passed_through[i]) {
                batch_append_cell(out.csv, field_text(fields, i), first, form);
                first = false;
            }
    } else {
        csv_append_read_fields(out.csv, fields, work.passed_through);
    }
    std::string error = errors.empty() ? std::string() : joined(errors);
    batch_append_result_cells(out.csv, r, error, form);
    if (mom) {
        batch_append_mom_cells(out.csv, *mom, {work.has_am_tower, work.has_skirt, work.has_also}, form);
        std::string mom_error = mom_errors(*mom);
        // the batch says once why no run starts; each row only in its mom_error cell
        if (mom->not_run)
            out.any_error = true;
        else if (!mom_error.empty())
            errors.push_back("moment method: " + mom_error);
    }
    if (work.maps)
        add_to_map(out, fields, line, work, r, mom, error);
    if (work.study) {
        typed_texts texts;
        auto cell = [&](const char* name) { return batch_named_cell(fields, work.places, name, texts).number; };
        const skirt_names& n = skirt_column_names;
        typed_wire wire = {batch_named_cell(fields, work.places, "base", texts),
            batch_named_cell(fields, work.places, "radius_m", texts),
            batch_named_cell(fields, work.places, "face_width", texts),
            batch_named_cell(fields, work.places, "faces", texts),
            {cell(n.wires), cell(n.offset), cell(n.face_offset), cell(n.bottom), cell(n.top), cell(n.reactance)},
            work.study->skirt, work.study->lattice};
        study_batch_append_cells(out.csv, *work.study, r, wire, "line" + std::to_string(line), errors);
    }
    out.csv += "\r\n";
    ++out.rows;
    if (!errors.empty()) {
        out.any_error = true;
        for (const std::string& e : errors)
            out.errors += "kelmovix: " + work.in_name + ":" + std::to_string(line) + ": " + e + "\n";
    }
}

// A line with nothing on it is no row.
bool is_blank_row(const std::vector<csv_field>& fields)
{
    return fields.size() == 1 && fields[0].text.empty();
}

// Each worker's own, kept from chunk to chunk.
thread_local batch_row worker_row;

// A row of a chunk with the cross-check, worked out before the chunk's nec2c runs.
struct checked_row {
    csv_span at; // where the row begins, to split it again once the runs are done
    long line;
    std::vector<std::string> errors;
    structure_result result;
    std::string wire_problem;
};

// The chunk's cross-checks together, so that few nec2c processes model them all; a row whose
// wire cannot be read has none.
void work_checked_chunk(batch_chunk& work, const batch_work& how)
{
    csv_span span = work.block.span();
    batch_row& row = worker_row;
    std::vector<checked_row> rows;
    std::vector<mom_request> requests;
    for (;;) {
        csv_span at = span;
        long line = 0;
        if (csv_split_row(span, row.fields, row.values, line, work.fault) != csv_read::row)
            break;
        if (is_blank_row(row.fields))
            continue;
        structure_result r = assess_split_row(row, how);
        mom_settings wire = *how.mom;
        std::string problem = batch_row_wire(row.fields, how.places, wire);
        rows.push_back({at, line, row.errors, std::move(r), problem});
        requests.push_back({nullptr, wire, "line" + std::to_string(line), {}});
    }
    for (std::size_t i = 0; i < rows.size(); ++i)
        requests[i].result = rows[i].wire_problem.empty() ? &rows[i].result : &no_estimate;
    assess_mom_all(requests);
    std::string refault;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        checked_row& done = rows[i];
        if (!done.wire_problem.empty())
            requests[i].mom.check.error = done.wire_problem;
        long line = 0;
        csv_split_row(done.at, row.fields, row.values, line, refault);
        append_result_row(work.out, row.fields, done.line, how, done.errors, done.result, &requests[i].mom);
    }
}

} // namespace

void work_chunk(batch_chunk& work, const batch_work& how)
{
    if (how.mom) {
        work_checked_chunk(work, how);
        return;
    }
    csv_span span = work.block.span();
    batch_row& row = worker_row;
    long line = 0;
    while (csv_split_row(span, row.fields, row.values, line, work.fault) == csv_read::row)
        if (!is_blank_row(row.fields)) {
            structure_result r = assess_split_row(row, how);
            append_result_row(work.out, row.fields, line, how, row.errors, r, nullptr);
        }
}
