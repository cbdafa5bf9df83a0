/*
 * Puts the text behind a FILE so that the program's reader can take it row by row; a fault ends
 * the loop just as the end does, and its message is dropped.
 */
#include "support/csv_rows.h"

#include "formats/csv.h"

#include <cstdio>

std::vector<std::vector<std::string>> csv_rows_of(const std::string& text)
{
    std::vector<std::vector<std::string>> rows;
    // fmemopen refuses an empty buffer.
    std::FILE* file =
        text.empty() ? std::tmpfile() : fmemopen(const_cast<char*>(text.data()), text.size(), "rb");
    if (!file)
        return rows;
    csv_reader reader = csv_open(file);
    std::vector<std::string> fields;
    std::string fault;
    while (csv_read_row(reader, fields, fault) == csv_read::row)
        rows.push_back(fields);
    std::fclose(file);
    return rows;
}
