/*
 * Checks the distance entry, which takes a unit key and a number and stores kilometres. The table
 * runs through check_entry_case with 1 km entered first: a refused number clears value and cells,
 * while an entry left without a number keeps both.
 */
#include "entry_run.h"

#include "entry/entry.h"
#include "platform/keys.h"
#include "station/station_data.h"
#include "support/program_run.h"

#include <gtest/gtest.h>

namespace {

// Typed feet count 0.30481 m, but the feet shown fit 5280 to the mile: 1 km is 0.62137 miles or
// 3280.8 ft, where 1000 / 0.30481 would show 3280.7.
const entry_under_test distance_entry = {
    .routine = structure_dist,
    .value = &station::dist,
    .cells = distance_cells,
    .before = "K1\r",
    .cells_before = " 0.62/3280.8 | 1.00/1000.0 ",
    .notice = "!!! DISTANCE range is 30 m to 16.0934 km !!!",
    .blank_during_notice = false,
};

const std::string blank_cells = "             |             ";
// Defined before distance_cases because that table's initialiser reads it.
const std::string page_up = extended(scan_pgup); // its second byte is an I

const entry_case distance_cases[] = {
    {"30 metres", "M30\r", 0.03, " 0.02/98.4   | 0.03/30.0   ", 0, false},
    {"lower-case m is the metre", "m30\r", 0.03, " 0.02/98.4   | 0.03/30.0   ", 0, false},
    {"30 m in km", "k0.03\r", 0.03, " 0.02/98.4   | 0.03/30.0   ", 0, false},
    {"1000 feet at 0.30481 m", "F1000\r", 0.30481, " 0.19/1000.0 | 0.30/304.8  ", 0, false},
    {"a mile", "i1\r", 1.609344, " 1.00/5280.0 | 1.61/1609.3 ", 0, false},
    {"16.0934 km", "K16.0934\r", 16.0934, "10.00/52799.9|16.09/16093.4", 0, false},
    {"29.99 metres", "M29.99\r", 0.0, blank_cells, 1, true},
    {"10 miles is past the upper bound", "I10\r", 0.0, blank_cells, 1, true},
    {"negative", "K-1\r", 0.0, blank_cells, 1, true},
    {"not a number", "Kabc\r", 0.0, blank_cells, 1, true},
    {"nan", "fnan\r", 0.0, blank_cells, 1, true},
    {"empty line keeps it", "K\r", 1.0, " 0.62/3280.8 | 1.00/1000.0 ", 1, false},
    {"Escape keeps it", "K5\x1b", 1.0, " 0.62/3280.8 | 1.00/1000.0 ", 1, false},
    {"leading blank keeps it", "K 5\r", 1.0, " 0.62/3280.8 | 1.00/1000.0 ", 1, false},
    {"Enter at the unit selector keeps it", "\r", 1.0, " 0.62/3280.8 | 1.00/1000.0 ", 1, false},
    {"Escape at the unit selector asks again", "\x1bK2\r", 2.0, " 1.24/6561.7 | 2.00/2000.0 ", 1, false},
    {"a Page Up's second byte is no mile", page_up + "K2\r", 2.0, " 1.24/6561.7 | 2.00/2000.0 ", 1, false},
};

TEST(DistanceEntry, HoldsKmFrom30MToJustUnder10MilesAndKeepsTheOldValueWhenNothingIsTyped)
{
    for (const entry_case& c : distance_cases)
        check_entry_case(distance_entry, c);
}

} // namespace
