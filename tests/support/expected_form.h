// The calculation screen as a user sees it right after start-up, row by row.
#pragma once

#include <string>

// Rows 2 to 24 exactly (index = row - 1); rows 1 and 25 are "" (the title row
// and the command line, checked by their fields).
extern const std::string form_rows[25];
// The main menu as it stands on row 25, 79 characters and the blank column 80.
extern const std::string main_menu_row;

// A run of cells on one row, from column `col`.
struct cell_run {
    int col, row, length;
};
// The 14 value cells that receive the data and the estimate.
extern const cell_run value_runs[14];
// Every run in reverse video after drawing: the two headings, the key labels and the value cells.
extern const cell_run reverse_runs[23];
bool in_runs(const cell_run* runs, int count, int col, int row);
