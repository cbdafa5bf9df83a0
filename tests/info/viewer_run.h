// Running the information viewer alone on the scripted backend, and reading the article.
#pragma once

#include <string>
#include <vector>

// Starts a fresh scripted session on `keys` and runs the viewer: true if it returned
// (Escape), false if the keys ran out first.
bool run_viewer(const std::string& keys);

// What the screen showed while the program waited out a delay.
struct delay_seen {
    int ms;
    int top_line;
    // Screen rows whose 80 cells all had attribute 112.
    std::vector<int> reverse_rows;
    // Cells of the text area in an attribute other than 7 and 112.
    int odd_cells;
};

// Every delay of the last run_viewer, with the screen as it was during it.
const std::vector<delay_seen>& delays_seen();
