#include "cli/batch.h"

#include "cli/batch_columns.h"
#include "cli/csv.h"
#include "cli/number_text.h"
#include "cli/progress_text.h"
#include "cli/spreadsheet_cells.h"
#include "cli/study_batch.h"
#include "mom/joined_check.h"
#include "mom/worker_pool.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <exception>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// The rows handed to one worker at a time: enough that handing them over costs nothing, few
// enough that every CPU gets its share. Each row weighs its bytes and one for each column of
// the header, as its output holds at least those: the weight bounds what a chunk holds in
// memory however wide or narrow its rows, and so, with the chunks in flight, the batch's.
constexpr csv_block_limits chunk_limits{.rows = 4096, .bytes = 1 << 18, .row_weight = 0};
constexpr std::size_t chunks_pending_a_worker = 2;
// With the cross-check each row takes milliseconds, so rows are handed over a few at a time,
// as many as one nec2c process models together, and as many may wait to be written behind a
// slow chunk before the reader waits too.
constexpr csv_block_limits mom_chunk_limits{.rows = joined_structures, .bytes = 1 << 14, .row_weight = 0};
constexpr std::size_t mom_rows_pending = 1024;
// With the study each row is its own nec2c process, handed over one by one.
constexpr csv_block_limits study_chunk_limits{.rows = 1, .bytes = 1 << 12, .row_weight = 0};
// A row the cross-check is not asked of: the estimate's numbers are not there.
const structure_result no_estimate{};
// However wide the rows, no more of the input than this waits to be written; and a chunk
// that had to grow for a long row lets its memory go once written.
constexpr std::size_t most_bytes_pending = 64 << 20;
constexpr std::size_t chunk_growth_kept = 4;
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

// The row's structure assessed, its reading's messages in `row.errors`.
structure_result assess_row(batch_row& row, const batch_work& work, bool for_messages)
{
    row.errors.clear();
    std::size_t header_size = work.header_size;
    std::size_t field_count = row.fields.size();
    if (field_count != header_size)
        row.errors.push_back("the row has " + std::to_string(field_count) + " fields, the header " +
            std::to_string(header_size));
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
        batch_append_mom_cells(out.csv, *mom, work.has_am_tower, form);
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
        typed_wire wire = {batch_named_cell(fields, work.places, "base", texts),
            batch_named_cell(fields, work.places, "radius_m", texts),
            batch_named_cell(fields, work.places, "face_width", texts),
            batch_named_cell(fields, work.places, "faces", texts)};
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

// A block of rows as cut from the input and the output worked out from them. A chunk is
// used again and again, so that its bytes and its text keep their memory.
struct chunk {
    csv_block block;
    chunk_output out;
    std::string fault; // where splitting stopped: the rows before it are in `out`
    // Where the block ends in the input: the rows written count for the share done, not the
    // rows read ahead of them.
    std::uint64_t in_offset = 0;
};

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
void work_checked_chunk(chunk& work, const batch_work& how)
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

void work_chunk(chunk& work, const batch_work& how)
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

// The reader hands chunks to the workers and, in input order, to the one writer, which
// writes each once it is worked and gives it back. At most `most_pending` chunks, and
// most_bytes_pending of the input, are in flight.
struct batch_state {
    std::mutex lock;
    std::condition_variable changed;
    std::deque<pending_chunk> pending;
    std::vector<std::unique_ptr<chunk>> idle;
    std::size_t most_pending = 1;
    std::size_t bytes_pending = 0;
    std::size_t chunk_bytes = 0; // what a chunk reads at a time
    bool reading_done = false;
    bool flush_wanted = false; // the reader is about to wait for input: write out all there is
    // Set by the writer at a fault or a failed write: nothing more is read.
    std::atomic<bool> stopped = false;

    // The writer's alone until it ends.
    output_target* out = nullptr;
    progress_state progress;
    std::size_t rows_done = 0;
    bool any_error = false;
    bool write_failed = false;
    std::string fault; // the first a chunk met: nothing after it is written
    std::exception_ptr failure;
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

void write_chunk(batch_state& batch, chunk& work)
{
    chunk_output& done = work.out;
    write_text(batch, done.csv);
    if (!done.errors.empty()) {
        clear_progress(batch.progress);
        std::fputs(done.errors.c_str(), stderr);
    }
    tell_if_stopped(batch);
    batch.rows_done += done.rows;
    batch.progress.bytes_done = work.in_offset;
    batch.any_error = batch.any_error || done.any_error;
    write_map(batch, done);
    show_progress(batch.progress, batch.rows_done);
    batch.fault = work.fault;
    done.csv.clear();
    done.errors.clear();
    done.rows = 0;
    done.any_error = false;
    work.fault.clear();
}

void let_large_buffers_go(chunk& work, std::size_t chunk_bytes)
{
    std::size_t kept = chunk_growth_kept * chunk_bytes;
    if (work.block.capacity > kept) {
        work.block.bytes.reset();
        work.block.capacity = 0;
    }
    if (work.out.csv.capacity() > chunk_growth_kept * kept)
        std::string().swap(work.out.csv);
}

// The writer: every chunk in input order once it is worked; after a fault or a failed write
// the chunks still coming are only given back.
void write_in_order(batch_state& batch)
{
    for (;;) {
        pending_chunk next;
        {
            std::unique_lock lock(batch.lock);
            batch.changed.wait(
                lock, [&] { return !batch.pending.empty() || batch.reading_done || batch.flush_wanted; });
            // The output is written as it goes: all handed over is written.
            if (batch.pending.empty() && batch.flush_wanted) {
                batch.flush_wanted = false;
                lock.unlock();
                batch.changed.notify_all();
                continue;
            }
            if (batch.pending.empty())
                return;
            next = std::move(batch.pending.front());
            batch.pending.pop_front();
            batch.bytes_pending -= next.work->block.size;
        }
        try {
            next.done.get();
            if (!batch.stopped)
                write_chunk(batch, *next.work);
        } catch (...) {
            batch.failure = std::current_exception();
        }
        if (!batch.fault.empty() || batch.write_failed || batch.failure)
            batch.stopped = true;
        let_large_buffers_go(*next.work, batch.chunk_bytes);
        {
            std::lock_guard lock(batch.lock);
            batch.idle.push_back(std::move(next.work));
        }
        batch.changed.notify_all();
    }
}

// A chunk to read into, once fewer than most_pending wait to be written.
std::unique_ptr<chunk> idle_chunk(batch_state& batch)
{
    std::unique_lock lock(batch.lock);
    batch.changed.wait(lock, [&] {
        return batch.pending.size() < batch.most_pending &&
            (batch.pending.empty() || batch.bytes_pending < most_bytes_pending);
    });
    if (batch.idle.empty())
        return std::make_unique<chunk>();
    std::unique_ptr<chunk> work = std::move(batch.idle.back());
    batch.idle.pop_back();
    return work;
}

// Before the reader waits for slow input (rows typed at a terminal, a slow pipe), the rows
// done so far are written and reach the output.
void write_all_there_is(batch_state& batch)
{
    std::unique_lock lock(batch.lock);
    batch.flush_wanted = true;
    batch.changed.notify_all();
    batch.changed.wait(lock, [&] { return !batch.flush_wanted; });
}

void hand_over(batch_state& batch, pending_chunk next)
{
    {
        std::lock_guard lock(batch.lock);
        batch.bytes_pending += next.work->block.size;
        batch.pending.push_back(std::move(next));
    }
    batch.changed.notify_all();
}

// The writer's thread; once it goes, all that was handed over is written.
struct writer_thread {
    batch_state& batch;
    std::thread thread{write_in_order, std::ref(batch)};

    ~writer_thread()
    {
        {
            std::lock_guard lock(batch.lock);
            batch.reading_done = true;
        }
        batch.changed.notify_all();
        thread.join();
    }
};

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

// The header row, alone in the first block; "" or what is wrong with the input.
std::string read_header(csv_cutter& cutter, std::vector<std::string>& header)
{
    csv_block block;
    std::string fault;
    if (csv_cut_block(cutter, block, {.rows = 1, .bytes = 1 << 16, .row_weight = 0}) == csv_read::end)
        return csv_cut_end(cutter, fault) == csv_read::fault
            ? fault
            : "line 1: the file is empty; it needs a header row";
    csv_span span = block.span();
    std::vector<csv_field> fields;
    std::string values;
    long line = 0;
    csv_read read = csv_split_row(span, fields, values, line, fault);
    if (read == csv_read::fault)
        return fault;
    if (read == csv_read::end)
        return "line 1: the file is empty; it needs a header row";
    for (const csv_field& field : fields)
        header.emplace_back(field.text);
    return "";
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
    csv_cutter cutter = csv_cut_open(in);
    std::vector<std::string> header;
    std::string fault = read_header(cutter, header);
    if (!fault.empty())
        return input_fault(in_name, fault);
    batch_work how{
        {}, header.size(), in_name, mom, study, false, maps != nullptr, header, {}, output.spreadsheet_safe};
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
    csv_block_limits limits = chunk_limits;
    batch.most_pending = chunks_pending_a_worker * pool.size();
    if (mom) {
        limits = mom_chunk_limits;
        batch.most_pending = mom_rows_pending / joined_structures;
    } else if (study) {
        // each row's study is a nec2c process of its own
        limits = study_chunk_limits;
        batch.most_pending = mom_rows_pending;
    }
    limits.row_weight = header.size();
    batch.chunk_bytes = limits.bytes;
    {
        writer_thread writer{batch};
        bool more = true;
        while (more && !batch.stopped) {
            if (csv_cut_would_wait(cutter))
                write_all_there_is(batch);
            std::unique_ptr<chunk> work = idle_chunk(batch);
            if (csv_cut_block(cutter, work->block, limits) == csv_read::end)
                break;
            more = !work->block.input_ends;
            work->in_offset = cutter.bytes_handed;
            chunk* job = work.get();
            hand_over(batch, {std::move(work), pool.submit([job, &how] { work_chunk(*job, how); })});
        }
    }
    if (batch.failure)
        std::rethrow_exception(batch.failure);
    clear_progress(batch.progress);
    if (batch.progress.shown)
        std::fprintf(stderr, "%zu %s\n", batch.rows_done, batch.rows_done == 1 ? "row" : "rows");
    // The caller names the output that failed.
    if (batch.write_failed)
        return 2;
    if (batch.fault.empty())
        csv_cut_end(cutter, batch.fault);
    if (!batch.fault.empty())
        return input_fault(in_name, batch.fault);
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
