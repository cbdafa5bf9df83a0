// Checking the station and structure data against ranges of the checks' own, and
// every value cell of the form against a second computation from those data.
#pragma once

#include <string>

void value_check_start(void (*report)(const std::string& what));
// At every wait: the data in range, and the derived heights those of the height.
void value_check_data();
// While the main menu shows, the estimate just recomputed: every value cell.
void value_check_cells();
