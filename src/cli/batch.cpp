#include "cli/batch.h"

#include "cli/batch_columns.h"
#include "cli/csv.h"
#include "cli/number_text.h"
#include "cli/progress_text.h"
#include "cli/study_batch.h"
#include "cli/spreadsheet_cells.h"
#include "mom/joined_check.h"
#include "mom/worker_pool.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <deque>
#include <future>
#include <iterator>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Rows handed to one worker at a time: large enough that handing them over costs nothing.
constexpr std::size_t chunk_rows = 4096;
// With the cross-check each row takes milliseconds, so rows are handed over a few at a time,
// as many as one nec2c process models together, and as many may wait to be written behind a
// slow chunk before the reader waits too.
constexpr std::size_t mom_rows_pending = 1024;
// A row the cross-check is not asked of: the estimate's numbers are not there.
const structure_result no_estimate{};
constexpr auto progress_after = std::chrono::seconds(1);
constexpr auto progress_every = std::chrono::milliseconds(250);

// What every row of one batch is worked out with.
struct batch_work {
    batch_places places;
    std::size_t header_size;
    std::string in_name;
    const mom_settings* mom; // null: no cross-check
    batch_study* study;      // null: no study
    bool has_am_tower;       // the cross-check with the ripple, from the am_tower column
    bool maps = false;       // each row with coordinates goes into the maps too
    std::vector<std::string> header;
    // The input columns written out again: not those that carry the name of a column this
    // batch adds, so that a batch can be run again on its own output.
    std::vector<bool> passed_through;
    bool spreadsheet_safe = false;
};

struct input_row {
    long line;
    std::vector<std::string> fields;
};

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
    map_contents map;
    std::size_t rows_off_the_map = 0;
};

map_notice notice_of(const structure_result& r)
{
    if (!r.fcc_nd && !r.fcc_da)
        return map_notice::unknown;
    bool required = (r.fcc_nd && r.fcc_nd->applies) || (r.fcc_da && r.fcc_da->applies);
    return required ? map_notice::required : map_notice::not_required;
}

// The row as the maps show it: its station, and the structure with every cell of its output
// row as a property.
void add_to_map(chunk_output& out, const input_row& row, const batch_work& work, const structure_result& r,
    const structure_mom* mom, const std::string& error)
{
    if (!r.lat || !r.lon || !r.station_lat || !r.station_lon) {
        ++out.rows_off_the_map;
        return;
    }
    std::string name = "line " + std::to_string(row.line);
    int location = work.places.location;
    if (location >= 0 && location < static_cast<int>(row.fields.size()) && !row.fields[location].empty())
        name = row.fields[location];
    map_structure structure{
        .name = name, .lat_deg = *r.lat, .lon_deg = *r.lon, .notice = notice_of(r), .properties = {}};
    structure.properties.push_back({"line", static_cast<double>(row.line)});
    for (std::size_t i = 0; i < work.header.size(); ++i)
        if (work.passed_through[i])
            structure.properties.push_back(
                {work.header[i], i < row.fields.size() ? map_value(row.fields[i]) : map_value(nullptr)});
    batch_append_result_properties(structure.properties, r, error);
    if (mom)
        batch_append_mom_properties(structure.properties, *mom, work.has_am_tower);
    out.map.structures.push_back(std::move(structure));
    if (r.freq && r.wavelength_m)
        out.map.stations.push_back({.name = "station at " + shortest_text(*r.station_lat) + "," +
                shortest_text(*r.station_lon) + ", " + shortest_text(*r.freq) + " MHz",
            .lat_deg = *r.station_lat,
            .lon_deg = *r.station_lon,
            .wavelength_m = *r.wavelength_m,
            .properties = {
                {"freq_mhz", *r.freq}, {"station_lat", *r.station_lat}, {"station_lon", *r.station_lon}}});
}

// A row worked out, before it is written.
struct assessed_row {
    std::vector<std::string> errors;
    structure_result result;
};

assessed_row assess_row(const input_row& row, const batch_work& work)
{
    assessed_row a;
    std::size_t header_size = work.header_size;
    if (row.fields.size() != header_size)
        a.errors.push_back("the row has " + std::to_string(row.fields.size()) + " fields, the header " +
            std::to_string(header_size));
    typed_structure typed = batch_typed_row(row.fields, work.places, work.has_am_tower, a.errors);
    a.result = assess_structure(typed);
    a.errors.insert(a.errors.end(), a.result.errors.begin(), a.result.errors.end());
    return a;
}

void append_result_row(chunk_output& out, const input_row& row, const batch_work& work, assessed_row& a,
    const structure_mom* mom)
{
    std::vector<std::string>& errors = a.errors;
    const structure_result& r = a.result;
    cell_form form = work.spreadsheet_safe ? cell_form::inert : cell_form::as_is;
    bool first = true;
    for (std::size_t i = 0; i < work.header_size; ++i)
        if (work.passed_through[i]) {
            batch_append_cell(out.csv, i < row.fields.size() ? row.fields[i] : "", first, form);
            first = false;
        }
    std::string error = joined(errors);
    batch_append_result_cells(out.csv, r, error, form);
    if (mom) {
        batch_append_mom_cells(out.csv, *mom, work.has_am_tower, form);
        std::string mom_error = mom_errors(*mom);
        // the batch says once why no run starts; each row only in its mom_error cell
        if (mom->not_run)
            out.any_error = true;
        else if (!mom_error.empty())
            errors.push_back("moment method: " + mom_error);
    }
    if (work.maps)
        add_to_map(out, row, work, r, mom, error);
    if (work.study) {
        typed_wire wire = {batch_named_cell(row.fields, work.places, "base"),
            batch_named_cell(row.fields, work.places, "radius_m"),
            batch_named_cell(row.fields, work.places, "face_width"),
            batch_named_cell(row.fields, work.places, "faces")};
        study_batch_append_cells(out.csv, *work.study, r, wire, "line" + std::to_string(row.line), errors);
    }
    out.csv += "\r\n";
    ++out.rows;
    if (!errors.empty()) {
        out.any_error = true;
        for (const std::string& e : errors)
            out.errors += "kelmovix: " + work.in_name + ":" + std::to_string(row.line) + ": " + e + "\n";
    }
}

// Rows read into a chunk and the output worked out from them. A chunk is used again and
// again, so that its rows and its text keep their memory: the memory stays with the
// thread that reads, and no worker frees what the reader allocated.
struct chunk {
    std::vector<input_row> rows;
    std::size_t count = 0;
    chunk_output out;
    // Where the reader stood in the input after the chunk's last row: the rows written count
    // for the share done, not the rows read ahead of them.
    std::uint64_t in_offset = 0;
};

void work_chunk(chunk* work, const batch_work* how)
{
    std::vector<assessed_row> rows;
    for (std::size_t i = 0; i < work->count; ++i)
        rows.push_back(assess_row(work->rows[i], *how));
    if (!how->mom) {
        for (std::size_t i = 0; i < work->count; ++i)
            append_result_row(work->out, work->rows[i], *how, rows[i], nullptr);
        return;
    }
    // The chunk's cross-checks together, so that few nec2c processes model them all; a row
    // whose wire cannot be read has none.
    std::vector<mom_request> requests;
    std::vector<std::string> problems;
    for (std::size_t i = 0; i < work->count; ++i) {
        mom_settings wire = *how->mom;
        problems.push_back(batch_row_wire(work->rows[i].fields, how->places, wire));
        requests.push_back({problems[i].empty() ? &rows[i].result : &no_estimate, wire,
            "line" + std::to_string(work->rows[i].line), {}});
    }
    assess_mom_all(requests);
    for (std::size_t i = 0; i < work->count; ++i)
        if (!problems[i].empty())
            requests[i].mom.check.error = problems[i];
    for (std::size_t i = 0; i < work->count; ++i)
        append_result_row(work->out, work->rows[i], *how, rows[i], &requests[i].mom);
}

struct progress_state {
    bool wanted;
    bool shown = false;
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point last = start;
    std::uint64_t in_size = 0;    // where the input is a regular file; 0 where its size is not known
    std::uint64_t bytes_done = 0; // of the input, up to the end of the last row written
};

void show_progress(progress_state& progress, std::size_t rows)
{
    auto now = std::chrono::steady_clock::now();
    if (!progress.wanted || now - progress.start < progress_after || now - progress.last < progress_every)
        return;
    progress_count count{.rows = rows,
        .seconds = std::chrono::duration<double>(now - progress.start).count(),
        .bytes_read = progress.bytes_done,
        .bytes_total = progress.in_size};
    std::fprintf(stderr, "\r%s \033[K", progress_text(count).c_str());
    std::fflush(stderr);
    progress.shown = true;
    progress.last = now;
}

// The input's size where it is a regular file, for the share read so far.
std::uint64_t regular_file_size(std::FILE* in)
{
    struct stat about;
    if (fstat(fileno(in), &about) != 0 || !S_ISREG(about.st_mode) || about.st_size <= 0)
        return 0;
    return static_cast<std::uint64_t>(about.st_size);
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
    output_target* out = nullptr;
    std::deque<pending_chunk> pending;
    std::vector<std::unique_ptr<chunk>> idle;
    progress_state progress;
    std::size_t rows_done = 0;
    bool any_error = false;
    bool write_failed = false;
    const mom_settings* mom = nullptr;
    bool told_stopped = false;
    map_output* maps = nullptr; // null: no maps asked for
    std::size_t rows_off_the_map = 0;
};

// Why no nec2c run starts (none on PATH, or too many time-outs in a row), said once for the
// batch, not on every row.
void tell_if_stopped(batch_state& batch)
{
    if (!batch.mom || batch.told_stopped)
        return;
    std::string stopped = nec_run_gate_stopped(*batch.mom->gate);
    if (stopped.empty())
        return;
    clear_progress(batch.progress);
    std::fprintf(stderr, "kelmovix: moment method: %s\n", stopped.c_str());
    batch.told_stopped = true;
}

void write_text(batch_state& batch, const std::string& text)
{
    if (!batch.out->write(text))
        batch.write_failed = true;
}

// The chunk's map entries go out in input order, as its rows do.
void write_map(batch_state& batch, chunk_output& done)
{
    if (batch.maps) {
        for (const map_structure& structure : done.map.structures)
            batch.maps->add(structure);
        for (map_station& station : done.map.stations)
            batch.maps->add(std::move(station));
    }
    batch.rows_off_the_map += done.rows_off_the_map;
    done.map = {};
    done.rows_off_the_map = 0;
}

void write_chunk(batch_state& batch, std::unique_ptr<chunk> work)
{
    chunk_output& done = work->out;
    write_text(batch, done.csv);
    if (!done.errors.empty()) {
        clear_progress(batch.progress);
        std::fputs(done.errors.c_str(), stderr);
    }
    tell_if_stopped(batch);
    batch.rows_done += done.rows;
    batch.progress.bytes_done = work->in_offset;
    batch.any_error = batch.any_error || done.any_error;
    write_map(batch, done);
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

std::unique_ptr<chunk> idle_chunk(batch_state& batch)
{
    if (batch.idle.empty())
        return std::make_unique<chunk>();
    std::unique_ptr<chunk> work = std::move(batch.idle.back());
    batch.idle.pop_back();
    return work;
}

// The reader and the header's check say "line 7: what"; shown as compilers show it,
// "structures.csv:7: what", so that an editor jumps to the row.
int input_fault(const std::string& in_name, const std::string& fault)
{
    const std::string line = "line ";
    std::size_t number_end = fault.find(": ");
    if (fault.rfind(line, 0) == 0 && number_end != std::string::npos)
        std::fprintf(stderr, "kelmovix: %s:%s: %s\n", in_name.c_str(),
            fault.substr(line.size(), number_end - line.size()).c_str(),
            fault.substr(number_end + 2).c_str());
    else
        std::fprintf(stderr, "kelmovix: %s: %s\n", in_name.c_str(), fault.c_str());
    return 2;
}

// A line with nothing on it is no row.
bool is_blank_row(const std::vector<std::string>& fields)
{
    return fields.size() == 1 && fields[0].empty();
}

} // namespace

int run_batch(std::FILE* in, const std::string& in_name, output_target& out, batch_output output,
    const mom_settings* mom, const map_paths* maps, batch_study* study)
{
    // The clock starts before the header is read: waiting for input is part of the run.
    batch_state batch;
    batch.out = &out;
    batch.progress.wanted = output.progress;
    batch.mom = mom;
    batch.progress.in_size = output.progress ? regular_file_size(in) : 0;
    csv_reader reader = csv_open(in);
    std::vector<std::string> header;
    std::string fault;
    csv_read read = csv_read_row(reader, header, fault);
    if (read == csv_read::fault)
        return input_fault(in_name, fault);
    if (read == csv_read::end)
        return input_fault(in_name, "line 1: the file is empty; it needs a header row");
    batch_work how{{}, header.size(), in_name, mom, study, false, maps != nullptr, header, {},
        output.spreadsheet_safe};
    std::string missing = batch_find_columns(header, how.places);
    if (!missing.empty())
        return input_fault(in_name, missing);
    how.has_am_tower = mom && how.places.am_tower >= 0;
    // Begun before a row is read; an early return removes what it wrote.
    map_output map_files;
    if (maps) {
        std::string map_error = map_files.open(*maps);
        if (!map_error.empty()) {
            std::fprintf(stderr, "kelmovix: %s\n", map_error.c_str());
            return 2;
        }
        batch.maps = &map_files;
    }

    std::vector<std::string> added;
    batch_append_result_names(added, mom != nullptr, how.has_am_tower);
    if (study)
        study_batch_append_names(added, study->detune);
    std::vector<std::string> names;
    for (const std::string& name : header) {
        bool replaced = std::find(added.begin(), added.end(), batch_column_name(name)) != added.end();
        how.passed_through.push_back(!replaced);
        if (!replaced)
            names.push_back(name);
    }
    names.insert(names.end(), added.begin(), added.end());
    std::string header_out;
    if (output.spreadsheet_safe)
        for (std::string& name : names)
            name = spreadsheet_inert(name);
    csv_append_row(header_out, names);
    write_text(batch, header_out);
    tell_if_stopped(batch);

    // Declared after `batch`, so that its threads end before the chunks they work on go.
    worker_pool pool;
    std::size_t rows_per_chunk = chunk_rows;
    std::size_t most_pending = 2 * std::max(1u, std::thread::hardware_concurrency());
    if (mom) {
        rows_per_chunk = joined_structures;
        most_pending = mom_rows_pending / joined_structures;
    } else if (study) {
        // each row's study is a nec2c process of its own
        rows_per_chunk = 1;
        most_pending = mom_rows_pending;
    }
    std::unique_ptr<chunk> filling = idle_chunk(batch);
    auto start_chunk = [&]() {
        chunk* work = filling.get();
        // The file's position is the end of the block read; the reader has not used all of it.
        off_t offset = batch.progress.in_size ? lseek(fileno(in), 0, SEEK_CUR) : 0;
        off_t unread = static_cast<off_t>(reader.filled - reader.at);
        work->in_offset = offset > unread ? static_cast<std::uint64_t>(offset - unread) : 0;
        batch.pending.push_back({std::move(filling), pool.submit([work, &how] { work_chunk(work, &how); })});
        if (batch.pending.size() >= most_pending)
            write_oldest(batch);
        filling = idle_chunk(batch);
    };
    while (!batch.write_failed) {
        if (csv_would_wait(reader)) {
            if (filling->count > 0)
                start_chunk();
            while (!batch.pending.empty())
                write_oldest(batch);
        }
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
    if (filling->count > 0 && !batch.write_failed)
        start_chunk();
    while (!batch.pending.empty())
        write_oldest(batch);
    clear_progress(batch.progress);
    if (batch.progress.shown)
        std::fprintf(stderr, "%zu %s\n", batch.rows_done, batch.rows_done == 1 ? "row" : "rows");
    // The caller names the output that failed.
    if (batch.write_failed)
        return 2;
    if (read == csv_read::fault)
        return input_fault(in_name, fault);
    if (maps) {
        if (batch.rows_off_the_map > 0)
            std::fprintf(stderr, "kelmovix: %zu %s without coordinates left off the map\n",
                batch.rows_off_the_map, batch.rows_off_the_map == 1 ? "row" : "rows");
        std::string map_error = map_files.close();
        if (!map_error.empty()) {
            std::fprintf(stderr, "kelmovix: %s\n", map_error.c_str());
            return 2;
        }
    }
    return batch.any_error ? 1 : 0;
}
