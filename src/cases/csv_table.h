// A small CSV table read whole, its columns found by name in any case, and its number cells
// read with messages that name the file, the line, the column, the range and the unit.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

// A table of a few dozen rows at the most (an array's towers): more is not such a table.
constexpr std::size_t csv_table_row_limit = 1000;

struct csv_table {
    std::string path;
    // in lower case, without the blanks around them
    std::vector<std::string> header = {};
    std::vector<std::vector<std::string>> rows = {};
    std::vector<long> lines = {};
};

// Reads `file` whole into `t`; the cause when it is not a table with every `required` column and
// at least one row.
std::string csv_table_read(std::FILE* file, csv_table& t, const std::vector<const char*>& required);

// The cell of row `r` under `column`, without the blanks around it; empty when the row is short or
// the column not there.
std::string csv_table_cell(const csv_table& t, std::size_t r, const char* column);

// The cell as a message echoes it: its controls made visible, cut short past echo_limit.
std::string csv_table_echo(const csv_table& t, std::size_t r, const char* column);

// "PATH:N: ", the start of a message on row `r`, as compilers and the batch write it.
std::string csv_table_where(const csv_table& t, std::size_t r);

struct number_column {
    const char* name;
    double low, high;
    const char* unit;
};

// The number under a column, within its range; nothing, with the cause in `errors`, when it is
// missing (and `required`), not a number or out of range.
std::optional<double> csv_table_number(const csv_table& t, std::size_t r, const number_column& c,
    bool required, std::vector<std::string>& errors);
