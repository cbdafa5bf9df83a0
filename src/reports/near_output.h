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

std::string near_csv_header();
// `spreadsheet_safe` makes a cell a spreadsheet would run as a formula inert.
void near_csv_append(std::string& out, const near_row& row, bool spreadsheet_safe);

// {"schema_version": N, "pairs": [...]}, each pair an object of the CSV's columns, yes and no
// as true and false, an empty cell as null.
std::string near_json(const std::vector<near_row>& rows);

// The status code's meaning: "constructed", "granted", ...; the code itself when unknown.
std::string structure_status_text(char code);
std::string hours_text(fcc::operating_hours hours);
