/*
 * Runs the structure entries against scripted keys and checks what they leave on the screen, in
 * the stored value and in the count of bells. The efficiency and sub-menu tables go to the shared
 * checkers, while the location test runs its routine itself, twice on one form. All keys are
 * queued before a routine starts, so each entry has to stop at its own closing key and leave the
 * following ones for the next.
 */
#include "entry_run.h"

#include "entry/entry.h"
#include "platform/keys.h"
#include "station/station_data.h"
#include "support/program_run.h"
#include "support/screen_dump.h"

#include <gtest/gtest.h>

namespace {

// Refused without a notice, so the notice text is never looked at.
const entry_under_test effect_entry = {
    .routine = structure_eff,
    .value = &station::effect,
    .cells = effect_cell,
    .before = "0.5\r",
    .cells_before = " 0.500",
    .notice = "",
    .blank_during_notice = true,
};

// A refused row expects 0.0 and six blanks, so neither the 0.5 entered beforehand nor the refused
// number may remain. The cell rounds to three decimals but the value does not: 0.9999 is shown as
// 1.000 and stored as 0.9999.
const entry_case effect_cases[] = {
    {"lower bound", "0.1\r", 0.1, " 0.100", 0, false},
    {"upper bound shows rounded", "0.9999\r", 0.9999, " 1.000", 0, false},
    {"one is above the upper bound", "1\r", 0.0, "      ", 1, false},
    {"below the lower bound", "0.05\r", 0.0, "      ", 1, false},
    {"negative", "-0.5\r", 0.0, "      ", 1, false},
    {"not a number", "abc\r", 0.0, "      ", 1, false},
    {"nan", "nan\r", 0.0, "      ", 1, false},
    {"empty line clears it", "\r", 0.0, "      ", 1, false},
    {"Escape clears it", "0.7\x1b", 0.0, "      ", 1, false},
    {"leading blank clears it", " 0.7\r", 0.0, "      ", 1, false},
};

TEST(EfficiencyEntry, AcceptsPoint1ToPoint9999AndRefusesWithTheBellAlone)
{
    for (const entry_case& c : effect_cases)
        check_entry_case(effect_entry, c);
}

struct location_case {
    const char* label;
    std::string keys; // after a first location of 40 characters
    std::string cell; // columns 38 to 78 of row 17
    int bells;
};

// Exactly 40 characters, one fewer than the 41 columns compared, so a full location is followed by
// one blank.
const std::string forty = "Water tower beside the north access road";
const std::string blank_cell(41, ' ');

const location_case location_cases[] = {
    {"a shorter one replaces it whole", "Mast\r", "Mast" + std::string(37, ' '), 0},
    {"an empty one erases it", "\r", blank_cell, 0},
    {"Escape erases it", "Mast\x1b", blank_cell, 0},
    {"a 41st character rings and is dropped", forty + "!\r", forty + " ", 1},
    {"text is shown as typed", "100% 1e3 \r", "100% 1e3" + std::string(33, ' '), 0},
};

TEST(LocationEntry, ReplacesTheWholeLocationWithWhatWasTyped)
{
    for (const location_case& c : location_cases) {
        SCOPED_TRACE(c.label);
        fresh_form(forty + "\r" + c.keys);
        run_entry(structure_loc);
        // Proves that the old text fills the cell before the second run; otherwise the erasing
        // rows could pass on a form that was blank from the start.
        ASSERT_EQ(location_cell(), forty + " ");
        entry_outcome outcome = run_entry(structure_loc);
        EXPECT_EQ(location_cell(), c.cell);
        EXPECT_EQ(outcome.bells, c.bells);
        EXPECT_EQ(outcome.keys_left, 0u);
        EXPECT_EQ(attribute_changes(), "");
    }
}

// Without a frequency, so that H shows its notice with a delay.
const menu_case structure_menu_cases[] = {
    {"Enter leaves", "\r", 0, 0},
    {"Escape leaves", "\x1b", 0, 0},
    {"Q leaves", "Q", 0, 0},
    {"q leaves", "q", 0, 0},
    {"another key rings", "x\r", 1, 0},
    {"an Up arrow's second byte is no H", extended(scan_up) + "\r", 1, 0},
    {"h is the height", "h\r", 1, 1},
    {"d is the distance", "d\r\r", 1, 0},
    {"e is the efficiency", "e\r\r", 1, 0},
    {"l is the location", "lMast\r\r", 0, 0},
    {"entries come back to the sub-menu", "HD\rE0.5\rL\rq", 2, 1},
};

TEST(StructureMenu, RunsItsEntriesUntilEnterEscapeOrQ)
{
    // The last row goes through H, D, E and L in one call, so its q is reached as a menu key after
    // four returns.
    for (const menu_case& c : structure_menu_cases)
        check_menu_case(structure_data, c);
}

} // namespace
