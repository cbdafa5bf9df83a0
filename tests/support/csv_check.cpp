#include "support/csv_check.h"
#include "support/files.h"

#include "batch/batch.h"
#include "formats/csv.h"
#include "support/csv_reference.h"
#include "support/text_check.h"

#include <cstdio>
#include <unistd.h>
#include <vector>

namespace {

using csv_rows = std::vector<std::vector<std::string>>;

// What reading gave: every row up to the end or a fault, and the fault ("" at the end).
struct csv_reading {
    csv_rows rows;
    std::vector<long> lines;
    std::string fault;
    bool copied_as_written = true; // read in blocks, each row's fields copy out as written anew
    bool operator==(const csv_reading&) const = default;
};

// The fields as read, copied out as far as they are written so already, against their values
// written anew: all of them, padded, cut short, and every other one.
bool copies_as_written(const std::vector<csv_field>& fields, const std::vector<std::string>& values)
{
    std::size_t n = values.size();
    std::vector<std::vector<bool>> masks = {std::vector<bool>(n, true), std::vector<bool>(n + 2, true),
        std::vector<bool>(n / 2, true), std::vector<bool>(n + 1, false)};
    for (std::size_t i = 1; i < masks.back().size(); i += 2)
        masks.back()[i] = true;
    for (const std::vector<bool>& written : masks) {
        std::vector<std::string> kept;
        for (std::size_t i = 0; i < written.size(); ++i)
            if (written[i])
                kept.push_back(i < n ? values[i] : "");
        std::string copied, anew;
        csv_append_read_fields(copied, fields, written);
        csv_append_row(anew, kept);
        if (copied + "\r\n" != anew)
            return false;
    }
    return true;
}

// fmemopen refuses an empty buffer.
std::FILE* open_bytes(const std::string& bytes)
{
    return bytes.empty() ? std::tmpfile() : fmemopen(const_cast<char*>(bytes.data()), bytes.size(), "rb");
}

csv_reading read_rows(const std::string& bytes)
{
    std::FILE* file = open_bytes(bytes);
    csv_reader reader = csv_open(file);
    csv_reading reading;
    std::vector<std::string> fields;
    while (csv_read_row(reader, fields, reading.fault) == csv_read::row) {
        reading.rows.push_back(fields);
        reading.lines.push_back(reader.row_line);
    }
    std::fclose(file);
    return reading;
}

// As the batch reads: blocks cut to `limits`, each split apart.
csv_reading read_in_blocks(const std::string& bytes, csv_block_limits limits)
{
    std::FILE* file = open_bytes(bytes);
    csv_cutter cutter = csv_cut_open(file);
    csv_block block;
    csv_reading reading;
    std::vector<csv_field> fields;
    std::string values;
    long line = 0;
    bool more = true;
    while (more && csv_cut_block(cutter, block, limits) == csv_read::row) {
        csv_span span = block.span();
        csv_read read;
        while ((read = csv_split_row(span, fields, values, line, reading.fault)) == csv_read::row) {
            std::vector<std::string>& row = reading.rows.emplace_back();
            for (const csv_field& field : fields)
                row.emplace_back(field.text);
            reading.copied_as_written = reading.copied_as_written && copies_as_written(fields, row);
            reading.lines.push_back(line);
        }
        more = read == csv_read::end && !block.input_ends;
    }
    if (more)
        csv_cut_end(cutter, reading.fault);
    std::fclose(file);
    return reading;
}

csv_reading read_as_before(const std::string& bytes)
{
    std::FILE* file = open_bytes(bytes);
    reference_csv_reader reader = reference_csv_open(file);
    csv_reading reading;
    std::vector<std::string> fields;
    while (reference_csv_read_row(reader, fields, reading.fault) == reference_csv_read::row) {
        reading.rows.push_back(fields);
        reading.lines.push_back(reader.row_line);
    }
    std::fclose(file);
    return reading;
}

// The reader refuses a row of more fields than any sheet has, which the one before read.
bool agrees_with_before(const csv_reading& now, const csv_reading& before)
{
    if (!now.fault.ends_with("a row of more than 10,000 fields is not a table row"))
        return now == before;
    std::size_t n = now.rows.size();
    if (before.rows.size() < n || !std::equal(now.rows.begin(), now.rows.end(), before.rows.begin()))
        return false;
    return before.rows.size() == n ? !before.fault.empty() : before.rows[n].size() > csv_field_limit;
}

// Every column the batch reads, so that each cell of the fuzzer's rows meets a value check.
const std::string every_column = "location,field,field_at,freq_mhz,height,height_unit,distance,distance_unit,"
                                 "efficiency,direction,station,station_lat,station_lon,lat,lon,am_tower\n";
// More than any row's messages: the echo of each value is cut.
constexpr std::size_t error_cell_limit = 8192;

struct batch_run {
    int status;
    std::string out;
    std::string err;
};

// The batch on `bytes`, its standard error caught.
batch_run run_batch_on(const std::string& bytes)
{
    std::FILE* in =
        bytes.empty() ? std::tmpfile() : fmemopen(const_cast<char*>(bytes.data()), bytes.size(), "rb");
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    output_target target;
    target.use_descriptor(fileno(out), "out.csv");
    std::fflush(stderr);
    int saved_stderr = dup(STDERR_FILENO);
    dup2(fileno(err), STDERR_FILENO);
    int status = run_batch(in, "in.csv", target, {});
    std::fflush(stderr);
    dup2(saved_stderr, STDERR_FILENO);
    close(saved_stderr);
    batch_run run{status, read_stream(out), read_stream(err)};
    for (std::FILE* file : {in, out, err})
        std::fclose(file);
    return run;
}

// The row checks and the value checks through the whole batch: an exit status it has, rows
// that read back with the header's width, and messages that show what they echo, cut short.
std::string batch_check(const std::string& bytes)
{
    batch_run run = run_batch_on(bytes);
    if (run.status < 0 || run.status > 2)
        return "the batch ended with status " + std::to_string(run.status);
    std::string shown = first_hidden_byte(run.err);
    if (!shown.empty())
        return "standard error holds " + shown;
    csv_reading reading = read_rows(run.out);
    const csv_rows& rows = reading.rows;
    if (!reading.fault.empty())
        return "the batch's output does not read back: " + reading.fault;
    for (const std::vector<std::string>& row : rows) {
        if (row.size() != rows.front().size())
            return "an output row of " + std::to_string(row.size()) + " fields under a header of " +
                std::to_string(rows.front().size());
        if (&row == &rows.front())
            continue;
        const std::string& error = row.back();
        shown = first_hidden_byte(error);
        if (!shown.empty())
            return "an error cell holds " + shown;
        if (error.size() > error_cell_limit)
            return "an error cell of " + std::to_string(error.size()) + " bytes";
    }
    return "";
}

} // namespace

std::string csv_check(const std::string& bytes)
{
    csv_reading reading = read_rows(bytes);
    const std::string& fault = reading.fault;
    if (!fault.empty() && fault.rfind("line ", 0) != 0)
        return "a fault without its line: " + fault;
    if (!agrees_with_before(reading, read_as_before(bytes)))
        return "the rows or the fault differ from the reader's before";
    // Blocks of one row, of a few read a few bytes at a time, and of two rows read byte by byte.
    for (csv_block_limits limits : {csv_block_limits{1, 1 << 20, 0}, {3, 16, 0}, {2, 1, 0}})
        if (read_in_blocks(bytes, limits) != reading)
            return "read in blocks of " + std::to_string(limits.rows) + " rows, " +
                std::to_string(limits.bytes) + " bytes at a time, the rows or the fault differ";
    std::string written;
    for (const std::vector<std::string>& row : reading.rows) {
        std::size_t size = 0;
        for (const std::string& field : row)
            size += field.size();
        if (size > csv_row_limit)
            return "a row over the limit was read";
        csv_append_row(written, row);
    }
    csv_reading again = read_rows(written);
    if (again.rows != reading.rows || !again.fault.empty())
        return "rows written do not read back the same" + (again.fault.empty() ? "" : ": " + again.fault);
    // As the bytes come, and under a header that gives their rows every column.
    for (const std::string& input : {bytes, every_column + bytes}) {
        std::string broken = batch_check(input);
        if (!broken.empty())
            return broken;
    }
    return "";
}
