/*
 * Checks the structure height entry, which takes a height in one of four units, stores it in
 * wavelengths and shows it in all four. The conversion depends on the stored frequency, so tests
 * set that after fresh_form has zeroed it and before the entry runs. Beyond the table, the tests
 * cover a missing frequency, what a refused height leaves in the other station values, and a feet
 * value too wide for its cell.
 */
#include "entry_run.h"

#include "entry/entry.h"
#include "platform/keys.h"
#include "station/station_data.h"
#include "support/program_run.h"
#include "support/screen_dump.h"

#include <gtest/gtest.h>

namespace {

// The earlier height is 0.5 wavelength at the case's frequency; the cases that keep it run at 1.5 MHz.
const entry_under_test height_entry = {
    .routine = structure_hght,
    .value = &station::ant_wl,
    .cells = height_cells,
    .before = "W0.5\r",
    .cells_before = "",
    .notice = "!!! Figure 8 REQUIRES a WAVELENGTH BETWEEN 0.05 AND 0.625 !!!",
    .blank_during_notice = false,
};

// At 1.5 MHz a wavelength is 299.7 / 1.5 = 199.8 m, so half is 99.90 m, 327.75 ft at 0.30481 m,
// and 180 degrees.
const std::string at_half_wl = "|  0.500 | 327.75 |  99.90 | 180.00 |";
const std::string blank_cells = "|        |        |        |        |";
const std::string right_arrow = extended(scan_right); // its second byte is an M

// Limits are tested in wavelengths: D18 is 18 / 360 = 0.05 and D225 is 0.625, both accepted. At
// 1.7 MHz a wavelength is 176.29 m, so m100 is 0.567. A sign is dropped from degrees but not from
// feet, so d-90 passes as 0.25 and F-100 is refused.
const entry_case height_cases[] = {
    {"0.25 wavelength", "W0.25\r", 0.25, "|  0.250 | 163.87 |  49.95 |  90.00 |", 0, false, 1.5},
    {"degrees are a magnitude", "d-90\r", 0.25, "|  0.250 | 163.87 |  49.95 |  90.00 |", 0, false, 1.5},
    {"feet", "F100\r", 30.481 / 299.7, "|  0.102 | 100.00 |  30.48 |  36.61 |", 0, false, 1.0},
    {"metres", "m100\r", 100.0 / (299.7 / 1.7), "|  0.567 | 328.07 | 100.00 | 204.20 |", 0, false, 1.7},
    {"feet past their cell", "f1000\r", 304.81 / 555.0, "|  0.549 | 1000.00| 304.81 | 197.71 |", 0, false,
        0.54},
    {"lower bound", "w0.05\r", 0.05, "|  0.050 |  32.77 |   9.99 |  18.00 |", 0, false, 1.5},
    {"upper bound", "W0.625\r", 0.625, "|  0.625 | 409.68 | 124.88 | 225.00 |", 0, false, 1.5},
    {"lower bound in degrees", "D18\r", 0.05, "|  0.050 |  32.77 |   9.99 |  18.00 |", 0, false, 1.5},
    {"upper bound in degrees", "D225\r", 0.625, "|  0.625 | 409.68 | 124.88 | 225.00 |", 0, false, 1.5},
    {"below the lower bound", "W0.04\r", 0.0, blank_cells, 1, true, 1.5},
    {"above the upper bound", "W0.7\r", 0.0, blank_cells, 1, true, 1.5},
    {"above the upper bound in degrees", "D225.01\r", 0.0, blank_cells, 1, true, 1.5},
    {"negative feet", "F-100\r", 0.0, blank_cells, 1, true, 1.5},
    {"not a number", "Wabc\r", 0.0, blank_cells, 1, true, 1.5},
    {"nan", "Mnan\r", 0.0, blank_cells, 1, true, 1.5},
    {"empty line keeps it", "W\r", 0.5, at_half_wl, 1, false, 1.5},
    {"Escape keeps it", "W0.25\x1b", 0.5, at_half_wl, 1, false, 1.5},
    {"leading blank keeps it", "W 0.25\r", 0.5, at_half_wl, 1, false, 1.5},
    {"Enter at the unit selector keeps it", "\r", 0.5, at_half_wl, 1, false, 1.5},
    {"Escape at the unit selector asks again", "\x1bW0.25\r", 0.25, "|  0.250 | 163.87 |  49.95 |  90.00 |",
        1, false, 1.5},
    {"an arrow's second byte is no unit key", right_arrow + "W0.25\r", 0.25,
        "|  0.250 | 163.87 |  49.95 |  90.00 |", 1, false, 1.5},
};

TEST(HeightEntry, HoldsWavelengthsFrom005To0625AndShowsAllFourUnits)
{
    for (const entry_case& c : height_cases) {
        entry_under_test entry = height_entry;
        // The earlier height shows other feet and metres at other frequencies, so its text is
        // checked at 1.5 MHz and skipped elsewhere. Every case with a notice must run at 1.5,
        // because the cells seen during the notice are compared with this text.
        entry.cells_before = c.freq == 1.5 ? at_half_wl : "";
        check_entry_case(entry, c);
    }
}

TEST(HeightEntry, AsksForTheFrequencyFirstWhateverTheUnit)
{
    fresh_form("W0.25\rW0.3\r");
    station::freq = 1.5;
    run_entry(structure_hght);
    std::string height = height_cells();
    // Taking the frequency away after a height is stored shows that the refusal keeps the old
    // height and its cells.
    station::freq = 0.0;
    entry_outcome outcome = run_entry(structure_hght);
    EXPECT_EQ(outcome.bells, 1);
    EXPECT_EQ(outcome.delays, std::vector<int>{3000});
    EXPECT_EQ(outcome.cmd_line_in_delay, padded_row("!!! FREQUENCY MUST BE ENTERED FIRST !!!"));
    EXPECT_TRUE(outcome.cmd_line_normal_in_delay);
    // The five keys are the whole second entry, W0.3 and Enter.
    EXPECT_EQ(outcome.keys_left, 5u) << "the unit selector is never shown";
    EXPECT_EQ(station::ant_wl, 0.25);
    EXPECT_EQ(height_cells(), height);
}

struct typed_height_case {
    const char* label;
    std::string keys;
    double ft, m, deg;
};

// A refused height keeps what was typed, in its own unit, and 0 in the units not typed.
const typed_height_case refused_heights[] = {
    {"feet, and the metres they make", "F-100\r", -100.0, -30.481, 0.0},
    {"metres", "M1000\r", 0.0, 1000.0, 0.0},
    {"degrees as a magnitude", "D-300\r", 0.0, 0.0, 300.0},
    {"wavelengths keep none", "W0.7\r", 0.0, 0.0, 0.0},
};

TEST(HeightEntry, ARefusedHeightKeepsTheTypedValueInItsUnit)
{
    for (const typed_height_case& c : refused_heights) {
        SCOPED_TRACE(c.label);
        fresh_form(c.keys);
        station::freq = 1.5;
        run_entry(structure_hght);
        EXPECT_EQ(station::ant_wl, 0.0);
        EXPECT_DOUBLE_EQ(station::ant_ft, c.ft);
        EXPECT_DOUBLE_EQ(station::ant_m, c.m);
        EXPECT_DOUBLE_EQ(station::ant_deg, c.deg);
    }
}

// At 0.54 MHz 1000 ft take seven characters, the last in column 18, outside the cell.
TEST(HeightEntry, ALaterHeightClearsTheSeventhFeetColumn)
{
    struct later_case {
        const char* label;
        std::string keys;
        std::string cells;
    };
    // The first two cases need column 18 wiped, by a six-character value and by blanks. In the
    // third the new value fills that column again: 1100 ft is 335.29 m, or 0.604 of the 555 m
    // wavelength.
    const later_case cases[] = {
        {"a shorter value", "W0.25\r", "|  0.250 | 455.20 | 138.75 |  90.00 |"},
        {"a refused height", "W0.7\r", blank_cells},
        {"another seven-character value", "f1100\r", "|  0.604 | 1100.00| 335.29 | 217.49 |"},
    };
    for (const later_case& c : cases) {
        // Both heights run on one form, since the second has to meet the character the first left
        // in column 18.
        fresh_form("f1000\r" + c.keys);
        station::freq = 0.54;
        run_entry(structure_hght);
        // If the wide value is not there, the later checks mean nothing; a failure here ends the
        // whole test, remaining cases included.
        ASSERT_EQ(height_cells(), "|  0.549 | 1000.00| 304.81 | 197.71 |");
        run_entry(structure_hght);
        EXPECT_EQ(height_cells(), c.cells) << c.label;
        EXPECT_EQ(attribute_changes(), "") << c.label;
    }
}

} // namespace
