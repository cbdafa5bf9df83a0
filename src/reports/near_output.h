// What `kelmovix near` writes for each pair of station and structure: CSV rows under one
// header, or JSON objects with the same names as keys.
#pragma once

#include "near/near_question.h"

#include <string>
#include <utility>
#include <variant>
#include <vector>

// A cell: empty, text, a number or yes/no.
using near_cell = std::variant<std::monostate, std::string, double, bool>;

// Every column's name with the row's cell, in the CSV's order.
std::vector<std::pair<const char*, near_cell>> near_cells(const near_row& row);

// The columns `--study` adds after the others.
inline constexpr const char* near_study_columns[] = {"study_verdict", "study_excess_db", "study_azimuth_deg",
    "study_together_verdict", "study_together_excess_db", "study_note", "study_error"};
using near_study_row = std::vector<std::string>;

// Columns a mode's option adds after the pair's own (the cross-check's, the study's): their
// names and each pair's cells, as text.
struct near_extra_columns {
    std::vector<std::string> names;
    std::vector<std::vector<std::string>> rows; // one a pair, in the answer's order
    bool failed = false; // a model had no result for a pair it was run for: exit status 1
};

std::string near_csv_header(const std::vector<const near_extra_columns*>& extras);
// The pair `index` of the answer; `spreadsheet_safe` makes a cell a spreadsheet would run as a
// formula inert.
void near_csv_append(std::string& out, const near_row& row, std::size_t index, bool spreadsheet_safe,
    const std::vector<const near_extra_columns*>& extras);

// {"schema_version": N, "pairs": [...]}, each pair an object of the CSV's columns, yes and no
// as true and false, an empty cell as null, a number as a number; written a pair at a time,
// so that a nationwide answer is never held as one document.
std::string near_json_begin();
void near_json_append(std::string& out, const near_row& row, std::size_t index,
    const std::vector<const near_extra_columns*>& extras);
std::string near_json_end(std::size_t pairs);

// The status code's meaning: "constructed", "granted", ...; the code itself when unknown.
std::string structure_status_text(char code);
std::string hours_text(fcc::operating_hours hours);
