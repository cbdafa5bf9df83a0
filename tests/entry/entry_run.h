// Running one entry routine on a freshly drawn calculation screen, and reading the
// cells the entries write.
#pragma once

#include <string>
#include <vector>

// A scripted session on `keys`, the calculation screen drawn and every value at zero.
void fresh_form(const std::string& keys);

// What one call of an entry routine did, and what the screen showed during its delay.
struct entry_outcome {
    int bells = 0;
    std::vector<int> delays;
    std::string cmd_line_in_delay;         // row 25 at the first delay
    bool cmd_line_normal_in_delay = false; // all of row 25 in attribute 7 then
    std::string cells_in_delay;            // `cells` at the first delay
    std::size_t keys_left = 0;
};

// Calls `routine`; a routine that waits for more keys than the script has fails the test.
entry_outcome run_entry(void (*routine)(), std::string (*cells)() = nullptr);

// One row of an entry's table of cases.
struct entry_case {
    const char* label;
    std::string keys;
    double stored;
    std::string cells; // as the entry's cell reader gives them
    int bells;
    bool notice;       // the range notice for 3000 ms, else no notice and no delay
    double freq = 0.0; // set before the case when not 0
};

// An entry routine, what it stores and shows, and the value an earlier entry leaves
// for each case to keep or lose.
struct entry_under_test {
    void (*routine)();
    const double* value;
    std::string (*cells)();
    std::string before;       // keys of the earlier entry
    std::string cells_before; // what it shows; "" where no case depends on it
    const char* notice;
    // Whether the cells are blank already while the notice shows, or still hold the
    // value shown before.
    bool blank_during_notice;
};

// Runs the earlier entry, then the case, and checks the value, the cells, the bells,
// the notice with its delay, that every key was used and that no attribute changed.
void check_entry_case(const entry_under_test& entry, const entry_case& c);

// One row of a sub-menu's table of cases. Each script ends where the sub-menu has
// returned: a key left over or a wait too many fails.
struct menu_case {
    const char* label;
    std::string keys;
    int bells;
    std::size_t delays;
};

// Runs the sub-menu on a fresh form and checks the bells, the delays and that every key was used.
void check_menu_case(void (*sub_menu)(), const menu_case& c);

// Every cell of rows 1 to 24 whose attribute differs from the freshly drawn form, "" if none.
std::string attribute_changes();

// The value cells, several joined by "|".
std::string direction_cell();
std::string freq_cell();
std::string field_cells();
std::string distance_cells();
std::string effect_cell();
std::string location_cell();
// Columns 1 to 37 of row 22: the four height cells with the box around them.
std::string height_cells();
