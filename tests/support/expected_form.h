// The calculation screen as a user sees it right after start-up, row by row.
#pragma once

#include "form/cells.h"

#include <string>

// Rows 2 to 24 exactly (index = row - 1); rows 1 and 25 are "" (the title row
// and the command line, checked by their fields).
extern const std::string form_rows[25];
// The main menu as the program prints it, 79 characters, and as it stands on row 25
// with the blank column 80.
extern const char main_menu[];
extern const std::string main_menu_row;
// Line `n` of the built-in article, its 80 characters.
std::string article_line(int n);

// The 14 value cells that receive the data and the estimate.
extern const form::cell value_runs[14];
// Every run in reverse video after drawing: the two headings, the key labels and the value cells.
extern const form::cell reverse_runs[23];
bool in_runs(const form::cell* runs, int count, int col, int row);
// The characters of `cell` on the emulated screen.
std::string cell_text(const form::cell& cell);
