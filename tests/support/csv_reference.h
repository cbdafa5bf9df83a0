// The CSV reader the batch had before it cut rows in blocks: one byte at a time from a file,
// through one state machine. The checks hold the batch's reader to it, row for row and fault
// for fault, on every input.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

struct reference_csv_reader {
    std::FILE* file;
    std::vector<char> buffer;
    std::size_t at = 0, filled = 0;
    bool ended = false;
    bool at_start = true;
    long line = 1;     // the line the next row starts on
    long row_line = 0; // the line the last row read started on
};

enum class reference_csv_read { row, end, fault };
reference_csv_reader reference_csv_open(std::FILE* file);
reference_csv_read reference_csv_read_row(
    reference_csv_reader& reader, std::vector<std::string>& fields, std::string& fault);
