#include "batch/batch.h"

#include "batch/batch_pipeline.h"
#include "batch/batch_row_work.h"
#include "formats/csv.h"
#include "mom/joined_check.h"
#include "mom/worker_pool.h"
#include "reports/spreadsheet_cells.h"

#include <algorithm>
#include <chrono>
#include <sys/stat.h>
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

// The input's size where it is a regular file, for the share read so far.
std::uint64_t regular_file_size(std::FILE* in)
{
    struct stat about;
    if (fstat(fileno(in), &about) != 0 || !S_ISREG(about.st_mode) || about.st_size <= 0)
        return 0;
    return static_cast<std::uint64_t>(about.st_size);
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

// The output's header: the input's columns but those the batch writes anew, then the
// batch's own; `how.passed_through` says which input columns go out again.
std::string output_header(batch_work& how, bool spreadsheet_safe)
{
    std::vector<std::string> added;
    batch_append_result_names(added, how.mom != nullptr, {how.has_am_tower, how.has_skirt, how.has_also});
    if (how.study)
        study_batch_append_names(added, how.study->detune);
    std::vector<std::string> names;
    for (const std::string& name : how.header) {
        bool replaced = std::find(added.begin(), added.end(), batch_column_name(name)) != added.end();
        how.passed_through.push_back(!replaced);
        if (!replaced)
            names.push_back(name);
    }
    names.insert(names.end(), added.begin(), added.end());
    if (spreadsheet_safe)
        for (std::string& name : names)
            name = spreadsheet_inert(name);
    std::string header_out;
    csv_append_row(header_out, names);
    return header_out;
}

// The blocks' size and how many are in flight, for the work each row asks.
void size_blocks(pipeline_settings& settings, const batch_work& how, const worker_pool& pool)
{
    settings.limits = chunk_limits;
    settings.most_pending = chunks_pending_a_worker * pool.size();
    if (how.mom) {
        settings.limits = mom_chunk_limits;
        settings.most_pending = mom_rows_pending / joined_structures;
    } else if (how.study) {
        // each row's study is a nec2c process of its own
        settings.limits = study_chunk_limits;
        settings.most_pending = mom_rows_pending;
    }
    settings.limits.row_weight = how.header_size;
}

} // namespace

int run_batch(std::FILE* in, const std::string& in_name, output_target& out, batch_output output,
    const mom_settings* mom, const map_paths* maps, batch_study* study)
{
    // The clock starts before the header is read: waiting for input is part of the run.
    auto start = std::chrono::steady_clock::now();
    csv_cutter cutter = csv_cut_open(in);
    std::vector<std::string> header;
    std::string fault = read_header(cutter, header);
    if (!fault.empty())
        return input_fault(in_name, fault);
    batch_work how{.places = {},
        .header_size = header.size(),
        .in_name = in_name,
        .mom = mom,
        .study = study,
        .has_am_tower = false,
        .has_skirt = false,
        .has_also = false,
        .maps = maps != nullptr,
        .header = header,
        .passed_through = {},
        .spreadsheet_safe = output.spreadsheet_safe};
    std::string missing = batch_find_columns(header, how.places);
    if (!missing.empty())
        return input_fault(in_name, missing);
    how.has_am_tower = mom && how.places.am_tower >= 0;
    how.has_skirt = mom && (mom->skirt || how.places.skirt);
    how.has_also = mom && (!mom->also_freq_mhz.empty() || how.places.also);
    // Begun before a row is read; an early return removes what it wrote.
    map_output map_files;
    if (maps) {
        std::string map_error = map_files.open(*maps);
        if (!map_error.empty()) {
            std::fprintf(stderr, "kelmovix: %s\n", map_error.c_str());
            return 2;
        }
    }
    std::string header_out = output_header(how, output.spreadsheet_safe);

    worker_pool pool;
    pipeline_settings settings{.limits = {},
        .most_pending = 0,
        .progress = output.progress,
        .start = start,
        .in_size = output.progress ? regular_file_size(in) : 0,
        .mom = mom,
        .maps = maps ? &map_files : nullptr};
    size_blocks(settings, how, pool);
    pipeline_outcome done = batch_pipeline_run(cutter, out, header_out, settings, how, pool);
    // The caller names the output that failed.
    if (done.write_failed)
        return 2;
    if (done.fault.empty())
        csv_cut_end(cutter, done.fault);
    if (!done.fault.empty())
        return input_fault(in_name, done.fault);
    if (maps) {
        if (done.rows_off_the_map > 0)
            std::fprintf(stderr, "kelmovix: %zu %s without coordinates left off the map\n",
                done.rows_off_the_map, done.rows_off_the_map == 1 ? "row" : "rows");
        std::string map_error = map_files.close();
        if (!map_error.empty()) {
            std::fprintf(stderr, "kelmovix: %s\n", map_error.c_str());
            return 2;
        }
    }
    return done.any_error ? 1 : 0;
}
