// CSV after RFC 4180: fields split by commas, quoted with double quotes (a quote inside
// doubled), rows ended by CRLF or LF. Reading counts lines from 1, the header included.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

// A row may take at most this many bytes: a longer one is not a table row.
constexpr std::size_t csv_row_limit = 1 << 20;

struct csv_reader {
    std::FILE* file;
    std::vector<char> buffer;
    std::size_t at = 0, filled = 0;
    bool ended = false;
    bool at_start = true;
    long line = 1;     // the line the next row starts on
    long row_line = 0; // the line the last row read started on
};

csv_reader csv_open(std::FILE* file);
enum class csv_read { row, end, fault };
// The next row into `fields`. At a fault, `fault` says what is wrong and on which line:
// a control byte (binary data), a quote left open at the end, a row over csv_row_limit,
// a quote inside an unquoted field or text after a closing quote.
csv_read csv_read_row(csv_reader& reader, std::vector<std::string>& fields, std::string& fault);
// Whether reading the next row would wait for input that has not come yet (rows typed at
// a terminal, a slow pipe): the rows done so far should be written first.
bool csv_would_wait(const csv_reader& reader);

// Appends `fields` as one row ended by CRLF, quoting each field that needs it.
void csv_append_row(std::string& out, const std::vector<std::string>& fields);
// `always` quotes a field that would read back the same without: for free text such as a
// message, whose readers then need not guess.
enum class csv_quoting { when_needed, always };
void csv_append_field(
    std::string& out, const std::string& field, bool first, csv_quoting quoting = csv_quoting::when_needed);
