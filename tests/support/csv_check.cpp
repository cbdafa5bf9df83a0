#include "support/csv_check.h"

#include "cli/batch.h"
#include "cli/csv.h"
#include "support/text_check.h"

#include <cstdio>
#include <unistd.h>
#include <vector>

namespace {

using csv_rows = std::vector<std::vector<std::string>>;

// Every row up to the end or a fault; `fault` is left empty at the end.
csv_rows read_rows(const std::string& bytes, std::string& fault)
{
    // fmemopen refuses an empty buffer.
    std::FILE* file =
        bytes.empty() ? std::tmpfile() : fmemopen(const_cast<char*>(bytes.data()), bytes.size(), "rb");
    csv_reader reader = csv_open(file);
    csv_rows rows;
    std::vector<std::string> fields;
    while (csv_read_row(reader, fields, fault) == csv_read::row)
        rows.push_back(fields);
    std::fclose(file);
    return rows;
}

// Every column the batch reads, so that each cell of the fuzzer's rows meets a value check.
const std::string every_column = "location,field,field_at,freq_mhz,height,height_unit,distance,distance_unit,"
                                 "efficiency,direction,station,station_lat,station_lon,lat,lon,am_tower\n";
// More than any row's messages: the echo of each value is cut.
constexpr std::size_t error_cell_limit = 8192;

std::string whole_file(std::FILE* file)
{
    std::string text;
    std::rewind(file);
    char block[4096];
    std::size_t got;
    while ((got = std::fread(block, 1, sizeof block, file)) > 0)
        text.append(block, got);
    return text;
}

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
    batch_run run{status, whole_file(out), whole_file(err)};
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
    std::string fault;
    csv_rows rows = read_rows(run.out, fault);
    if (!fault.empty())
        return "the batch's output does not read back: " + fault;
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
    std::string fault;
    csv_rows rows = read_rows(bytes, fault);
    if (!fault.empty() && fault.rfind("line ", 0) != 0)
        return "a fault without its line: " + fault;
    std::string written;
    for (const std::vector<std::string>& row : rows) {
        std::size_t size = 0;
        for (const std::string& field : row)
            size += field.size();
        if (size > csv_row_limit)
            return "a row over the limit was read";
        csv_append_row(written, row);
    }
    std::string refault;
    if (read_rows(written, refault) != rows || !refault.empty())
        return "rows written do not read back the same" + (refault.empty() ? "" : ": " + refault);
    // As the bytes come, and under a header that gives their rows every column.
    for (const std::string& input : {bytes, every_column + bytes}) {
        std::string broken = batch_check(input);
        if (!broken.empty())
            return broken;
    }
    return "";
}
