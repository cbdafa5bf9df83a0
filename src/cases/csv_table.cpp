/*
 * Reads a whole CSV file into a header, its rows and the line each row came from, then hands out
 * cells by column name. csv_table_read must succeed first: the lookups index rows and lines by row
 * number without checking it. Header names are lowered and trimmed on the way in, cells are
 * trimmed when asked for. Faults come back as text or join the caller's list, so one pass can
 * gather those of many cells.
 */
#include "cases/csv_table.h"

#include "formats/blanks.h"
#include "formats/csv.h"
#include "formats/letter_case.h"
#include "formats/number_text.h"
#include "formats/visible_text.h"

#include <algorithm>

namespace {

std::string range_text(const number_column& c)
{
    return shortest_text(c.low) + " to " + shortest_text(c.high) + (*c.unit ? " " : "") + c.unit;
}

std::string shown_path(const csv_table& t)
{
    return visible_text(t.path, message_limit);
}

} // namespace

std::string csv_table_read(std::FILE* file, csv_table& t, const std::vector<const char*>& required)
{
    csv_reader reader = csv_open(file);
    std::vector<std::string> fields;
    std::string fault;
    csv_read got = csv_read_row(reader, fields, fault);
    if (got == csv_read::fault)
        return shown_path(t) + ": " + fault;
    if (got == csv_read::end)
        return shown_path(t) + " is empty: it needs a header row";
    for (const std::string& f : fields) {
        std::string name = lower_trimmed(f);
        // Blank names may repeat, as trailing commas in a header give them. A second column of one
        // name would never be read, since csv_table_cell stops at the first match.
        if (!name.empty() && std::find(t.header.begin(), t.header.end(), name) != t.header.end())
            return shown_path(t) + ":1: the column \"" + visible_text(name) + "\" is there twice";
        t.header.push_back(name);
    }
    for (const char* name : required)
        if (std::find(t.header.begin(), t.header.end(), name) == t.header.end())
            return shown_path(t) + ":1: the header has no column \"" + name + "\"";
    while ((got = csv_read_row(reader, fields, fault)) == csv_read::row) {
        // a line with nothing on it is no row
        if (fields.size() == 1 && fields[0].empty())
            continue;
        // Tested before the row is stored, so 1000 rows pass and the next one is refused; lines
        // with nothing on them do not count.
        if (t.rows.size() == csv_table_row_limit)
            return shown_path(t) + " has more than " + std::to_string(csv_table_row_limit) + " rows";
        t.rows.push_back(fields);
        t.lines.push_back(reader.row_line);
    }
    if (got == csv_read::fault)
        return shown_path(t) + ": " + fault;
    if (t.rows.empty())
        return shown_path(t) + " has a header and no rows";
    return "";
}

std::string csv_table_cell(const csv_table& t, std::size_t r, const char* column)
{
    // The comparison is exact and the header is in lower case, so `column` must be in lower case
    // too.
    for (std::size_t c = 0; c < t.header.size(); c++)
        if (t.header[c] == column)
            return c < t.rows[r].size() ? std::string(without_blanks_around(t.rows[r][c])) : "";
    return "";
}

std::string csv_table_echo(const csv_table& t, std::size_t r, const char* column)
{
    return visible_text(csv_table_cell(t, r, column));
}

std::string csv_table_where(const csv_table& t, std::size_t r)
{
    return shown_path(t) + ":" + std::to_string(t.lines[r]) + ": ";
}

std::optional<double> csv_table_number(const csv_table& t, std::size_t r, const number_column& c,
    bool required, std::vector<std::string>& errors)
{
    std::string text = csv_table_cell(t, r, c.name);
    double v;
    // Nothing returned and no new error means an optional cell left blank; `errors` is how a
    // caller tells that from a refused value.
    if (text.empty()) {
        if (required)
            errors.push_back(csv_table_where(t, r) + c.name + " is missing");
        return std::nullopt;
    }
    if (!read_decimal(text, &v)) {
        errors.push_back(csv_table_where(t, r) + c.name + " " + visible_text(text) + " is not a number");
        return std::nullopt;
    }
    if (v < c.low || v > c.high) {
        errors.push_back(
            csv_table_where(t, r) + c.name + " " + visible_text(text) + " is out of range: " + range_text(c));
        return std::nullopt;
    }
    return v;
}
