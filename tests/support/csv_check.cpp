#include "support/csv_check.h"

#include "cli/csv.h"

#include <cstdio>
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
    return "";
}
