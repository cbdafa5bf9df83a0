#include "cli/batch.h"

#include "cli/blanks.h"
#include "cli/csv.h"
#include "cli/number_text.h"
#include "cli/structure_case.h"
#include "mom/worker_pool.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <deque>
#include <future>
#include <memory>
#include <numeric>
#include <optional>
#include <thread>
#include <vector>

namespace {

enum column {
    location,
    field,
    field_at,
    freq_mhz,
    height,
    height_unit,
    distance,
    distance_unit,
    efficiency,
    direction,
    station,
    station_lat,
    station_lon,
    lat,
    lon,
    am_tower_height,
    column_count
};
// In the order of `column`.
const char* const column_names[column_count] = {
    "location",
    "field",
    "field_at",
    "freq_mhz",
    "height",
    "height_unit",
    "distance",
    "distance_unit",
    "efficiency",
    "direction",
    "station",
    "station_lat",
    "station_lon",
    "lat",
    "lon",
    "am_tower",
};
const column always_required[] = {field, field_at, freq_mhz, height, height_unit, efficiency};
const column coordinate_columns[] = {station_lat, station_lon, lat, lon};

const std::vector<std::string> result_names = {
    "field_1km",
    "height_wl",
    "height_deg",
    "distance_km",
    "direction_deg",
    "chart_field",
    "re_rad_1mi",
    "re_rad_1km",
    "ripple_db",
    "fcc_nd",
    "fcc_da",
    "error",
};
const std::vector<std::string> mom_result_names = {
    "mom_grounded_1km",
    "mom_insulated_1km",
    "mom_tuned_1km",
    "textbook_below_mom",
    "mom_error",
};
const std::string mom_ripple_name = "ripple_mom_db";

// Rows handed to one worker at a time: large enough that starting it costs nothing.
constexpr std::size_t chunk_rows = 4096;
// With the cross-check, the rows of a chunk are shared out one by one, as each takes
// milliseconds; a chunk then only bounds what is held before it is written.
constexpr std::size_t mom_chunk_rows = 1024;
constexpr auto progress_after = std::chrono::seconds(1);
constexpr auto progress_every = std::chrono::milliseconds(250);

using column_places = std::array<int, column_count>; // -1: not in the header

// What every row of one batch is worked out with.
struct batch_work {
    column_places places;
    std::size_t header_size;
    std::string in_name;
    const mom_settings* mom; // null: no cross-check
    bool has_am_tower;       // the cross-check with the ripple, from the am_tower column
};

std::string lower_trimmed(const std::string& text)
{
    std::string trimmed = without_blanks_around(text);
    std::transform(trimmed.begin(), trimmed.end(), trimmed.begin(),
        [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
    return trimmed;
}

// The place of each known column, or a message: a required column missing, or one twice.
std::string find_columns(const std::vector<std::string>& header, column_places& places)
{
    places.fill(-1);
    for (std::size_t i = 0; i < header.size(); ++i) {
        std::string name = lower_trimmed(header[i]);
        for (int c = 0; c < column_count; ++c) {
            if (name != column_names[c])
                continue;
            if (places[c] >= 0)
                return "line 1: the column \"" + name + "\" is there twice";
            places[c] = static_cast<int>(i);
        }
    }
    for (column c : always_required)
        if (places[c] < 0)
            return "line 1: the header has no column \"" + std::string(column_names[c]) + "\"";
    bool has_distance = places[distance] >= 0 && places[distance_unit] >= 0;
    bool has_coordinates = std::all_of(std::begin(coordinate_columns), std::end(coordinate_columns),
        [&](column c) { return places[c] >= 0; });
    if (!has_distance && !has_coordinates)
        return "line 1: the header has neither the columns \"distance\" and \"distance_unit\" nor "
               "\"station_lat\", \"station_lon\", \"lat\" and \"lon\"";
    return "";
}

struct input_row {
    long line;
    std::vector<std::string> fields;
};

std::string cell(const input_row& row, const column_places& places, column c)
{
    int place = places[c];
    if (place < 0 || place >= static_cast<int>(row.fields.size()))
        return "";
    return lower_trimmed(row.fields[static_cast<std::size_t>(place)]);
}

typed_value typed_cell(const input_row& row, const column_places& places, column number, int unit = -1)
{
    typed_value value;
    value.number = cell(row, places, number);
    value.name = column_names[number];
    value.given = value.number;
    if (unit >= 0) {
        value.unit = cell(row, places, static_cast<column>(unit));
        value.given += (value.given.empty() || value.unit.empty() ? "" : " ") + value.unit;
    }
    return value;
}

typed_structure typed_row(const input_row& row, const batch_work& work, std::vector<std::string>& errors)
{
    const column_places& places = work.places;
    typed_structure typed;
    typed.field = typed_cell(row, places, field, field_at);
    typed.freq = typed_cell(row, places, freq_mhz);
    typed.height = typed_cell(row, places, height, height_unit);
    typed.distance = typed_cell(row, places, distance, distance_unit);
    typed.efficiency = typed_cell(row, places, efficiency);
    typed.direction = typed_cell(row, places, direction);
    typed.station_lat = typed_cell(row, places, station_lat);
    typed.station_lon = typed_cell(row, places, station_lon);
    typed.lat = typed_cell(row, places, lat);
    typed.lon = typed_cell(row, places, lon);
    if (work.has_am_tower)
        typed.am_tower = typed_with_unit(column_names[am_tower_height], cell(row, places, am_tower_height));
    std::string kind = cell(row, places, station);
    if (kind == "nd")
        typed.station = station_kind::non_directional;
    else if (kind == "da")
        typed.station = station_kind::directional;
    else if (!kind.empty())
        errors.push_back("station " + kind + " is not a station kind: give nd or da");
    return typed;
}

std::string number_cell(const std::optional<double>& value)
{
    return value ? shortest_text(*value) : "";
}

std::string screening_cell(const std::optional<fcc_screening>& screening)
{
    return screening ? (screening->applies ? "yes" : "no") : "";
}

std::string joined(const std::vector<std::string>& errors)
{
    std::string text;
    for (const std::string& error : errors)
        text += (text.empty() ? "" : "; ") + error;
    return text;
}

struct chunk_output {
    std::string csv;
    std::string errors; // one line each, for stderr
    std::size_t rows = 0;
    bool any_error = false;
};

void append_mom_fields(chunk_output& out, const structure_mom& mom, const batch_work& work)
{
    const mom_result& check = mom.check;
    bool ok = mom.computed && check.error.empty();
    const std::optional<ripple_result>& ripple = mom.ripple;
    const std::string fields[] = {
        ok ? shortest_text(check.grounded.at_1km) : "",
        ok ? shortest_text(check.insulated.at_1km) : "",
        ok ? shortest_text(check.tuned.at_1km) : "",
        ok ? textbook_below_names(check) : "",
        mom_errors(mom),
    };
    for (const std::string& field : fields)
        csv_append_field(out.csv, field, false);
    if (work.has_am_tower)
        csv_append_field(
            out.csv, ripple && ripple->error.empty() ? shortest_text(ripple->max_deviation_db) : "", false);
}

void append_result_row(chunk_output& out, const input_row& row, const batch_work& work)
{
    std::vector<std::string> errors;
    std::size_t header_size = work.header_size;
    if (row.fields.size() != header_size)
        errors.push_back("the row has " + std::to_string(row.fields.size()) + " fields, the header " +
            std::to_string(header_size));
    typed_structure typed = typed_row(row, work, errors);
    structure_result r = assess_structure(typed);
    errors.insert(errors.end(), r.errors.begin(), r.errors.end());
    std::optional<structure_mom> mom;
    if (work.mom)
        mom = assess_mom(r, *work.mom, "line" + std::to_string(row.line));

    for (std::size_t i = 0; i < header_size; ++i)
        csv_append_field(out.csv, i < row.fields.size() ? row.fields[i] : "", i == 0);
    std::string error = joined(errors);
    const std::string results[] = {
        number_cell(r.field_1km),
        number_cell(r.height_wl),
        number_cell(r.height_deg),
        number_cell(r.dist_km),
        number_cell(r.direction),
        number_cell(r.chart_field),
        number_cell(r.re_rad_1mi),
        number_cell(r.re_rad_1km),
        number_cell(r.ripple_db),
        screening_cell(r.fcc_nd),
        screening_cell(r.fcc_da),
        error,
    };
    for (const std::string& result : results)
        csv_append_field(out.csv, result, false);
    if (mom) {
        append_mom_fields(out, *mom, work);
        std::string mom_error = mom_errors(*mom);
        if (!mom_error.empty())
            errors.push_back("moment method: " + mom_error);
    }
    out.csv += "\r\n";
    ++out.rows;
    if (!errors.empty()) {
        out.any_error = true;
        for (const std::string& e : errors)
            out.errors +=
                "kelmovix: " + work.in_name + ": line " + std::to_string(row.line) + ": " + e + "\n";
    }
}

// Rows read into a chunk and the output worked out from them. A chunk is used again and
// again, so that its rows and its text keep their memory: the memory stays with the
// thread that reads, and no worker frees what the reader allocated.
struct chunk {
    std::vector<input_row> rows;
    std::size_t count = 0;
    chunk_output out;
};

void work_chunk(chunk* work, const batch_work* how)
{
    for (std::size_t i = 0; i < work->count; ++i)
        append_result_row(work->out, work->rows[i], *how);
}

struct progress_state {
    bool wanted;
    bool shown = false;
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point last = start;
};

void show_progress(progress_state& progress, std::size_t rows)
{
    auto now = std::chrono::steady_clock::now();
    if (!progress.wanted || now - progress.start < progress_after || now - progress.last < progress_every)
        return;
    double seconds = std::chrono::duration<double>(now - progress.start).count();
    std::fprintf(stderr, "\r%zu rows, %.0f rows/s ", rows, rows / seconds);
    std::fflush(stderr);
    progress.shown = true;
    progress.last = now;
}

// Row messages start on a line of their own, not after the progress line.
void clear_progress(progress_state& progress)
{
    if (progress.shown)
        std::fputs("\r\033[K", stderr);
}

struct pending_chunk {
    std::unique_ptr<chunk> work;
    std::future<void> done;
};

struct batch_state {
    std::FILE* out = nullptr;
    std::deque<pending_chunk> pending;
    std::vector<std::unique_ptr<chunk>> idle;
    progress_state progress;
    std::size_t rows_done = 0;
    bool any_error = false;
    bool write_failed = false;
};

void write_text(batch_state& batch, const std::string& text)
{
    if (!batch.write_failed && std::fwrite(text.data(), 1, text.size(), batch.out) != text.size())
        batch.write_failed = true;
}

void write_chunk(batch_state& batch, std::unique_ptr<chunk> work)
{
    chunk_output& done = work->out;
    write_text(batch, done.csv);
    if (!done.errors.empty()) {
        clear_progress(batch.progress);
        std::fputs(done.errors.c_str(), stderr);
    }
    batch.rows_done += done.rows;
    batch.any_error = batch.any_error || done.any_error;
    show_progress(batch.progress, batch.rows_done);
    done.csv.clear();
    done.errors.clear();
    done.rows = 0;
    done.any_error = false;
    work->count = 0;
    batch.idle.push_back(std::move(work));
}

void write_oldest(batch_state& batch)
{
    batch.pending.front().done.get();
    std::unique_ptr<chunk> work = std::move(batch.pending.front().work);
    batch.pending.pop_front();
    write_chunk(batch, std::move(work));
}

// The rows of a chunk shared out one by one over every core, for the cross-check's runs; the
// progress line counts each row as it is done.
void work_chunk_by_row(chunk& work, const batch_work& how, batch_state& batch)
{
    std::vector<std::size_t> rows(work.count);
    std::iota(rows.begin(), rows.end(), 0);
    std::vector<chunk_output> done = worker_pool_map(
        rows,
        [&](std::size_t i) {
            chunk_output one;
            append_result_row(one, work.rows[i], how);
            return one;
        },
        0, [&](std::size_t finished) { show_progress(batch.progress, batch.rows_done + finished); });
    for (const chunk_output& one : done) {
        work.out.csv += one.csv;
        work.out.errors += one.errors;
        work.out.rows += one.rows;
        work.out.any_error = work.out.any_error || one.any_error;
    }
}

std::unique_ptr<chunk> idle_chunk(batch_state& batch)
{
    if (batch.idle.empty())
        return std::make_unique<chunk>();
    std::unique_ptr<chunk> work = std::move(batch.idle.back());
    batch.idle.pop_back();
    return work;
}

int input_fault(const std::string& in_name, const std::string& fault)
{
    std::fprintf(stderr, "kelmovix: %s: %s\n", in_name.c_str(), fault.c_str());
    return 2;
}

// A line with nothing on it is no row.
bool is_blank_row(const std::vector<std::string>& fields)
{
    return fields.size() == 1 && fields[0].empty();
}

} // namespace

int run_batch(
    std::FILE* in, const std::string& in_name, std::FILE* out, bool progress, const mom_settings* mom)
{
    // The clock starts before the header is read: waiting for input is part of the run.
    batch_state batch;
    batch.out = out;
    batch.progress.wanted = progress;
    csv_reader reader = csv_open(in);
    std::vector<std::string> header;
    std::string fault;
    csv_read read = csv_read_row(reader, header, fault);
    if (read == csv_read::fault)
        return input_fault(in_name, fault);
    if (read == csv_read::end)
        return input_fault(in_name, "line 1: the file is empty; it needs a header row");
    batch_work how{{}, header.size(), in_name, mom, false};
    std::string missing = find_columns(header, how.places);
    if (!missing.empty())
        return input_fault(in_name, missing);
    how.has_am_tower = mom && how.places[am_tower_height] >= 0;

    std::string header_out;
    std::vector<std::string> names = header;
    names.insert(names.end(), result_names.begin(), result_names.end());
    if (mom)
        names.insert(names.end(), mom_result_names.begin(), mom_result_names.end());
    if (how.has_am_tower)
        names.push_back(mom_ripple_name);
    csv_append_row(header_out, names);
    write_text(batch, header_out);

    std::size_t most_pending = 2 * std::max(1u, std::thread::hardware_concurrency());
    std::unique_ptr<chunk> filling = idle_chunk(batch);
    std::size_t rows_per_chunk = mom ? mom_chunk_rows : chunk_rows;
    auto start_chunk = [&]() {
        chunk* work = filling.get();
        if (mom) {
            work_chunk_by_row(*work, how, batch);
            write_chunk(batch, std::move(filling));
        } else {
            batch.pending.push_back(
                {std::move(filling), std::async(std::launch::async, work_chunk, work, &how)});
            if (batch.pending.size() >= most_pending)
                write_oldest(batch);
        }
        filling = idle_chunk(batch);
    };
    for (;;) {
        if (filling->count == filling->rows.size())
            filling->rows.emplace_back();
        input_row& row = filling->rows[filling->count];
        read = csv_read_row(reader, row.fields, fault);
        if (read != csv_read::row)
            break;
        if (is_blank_row(row.fields))
            continue;
        row.line = reader.row_line;
        if (++filling->count == rows_per_chunk)
            start_chunk();
    }
    if (filling->count > 0)
        start_chunk();
    while (!batch.pending.empty())
        write_oldest(batch);
    clear_progress(batch.progress);
    if (batch.progress.shown)
        std::fprintf(stderr, "%zu rows\n", batch.rows_done);
    if (read == csv_read::fault)
        return input_fault(in_name, fault);
    if (batch.write_failed || std::fflush(out) != 0 || std::ferror(out)) {
        std::fprintf(stderr, "kelmovix: cannot write the output: %s\n", std::strerror(errno));
        return 2;
    }
    return batch.any_error ? 1 : 0;
}
