/*
 * Checks the antenna entries and their sub-menu by feeding scripted keys and comparing stored
 * values, cells, bells, delays and notices. Each entry has a descriptor and a table;
 * check_entry_case replays the descriptor's earlier entry before every case, so a lost value can
 * be told from a kept one. Direction and frequency lose the old value when a line is refused or
 * empty, while effective field keeps it when nothing is typed. The routines work on global station
 * data, so scripts start from fresh_form.
 */
#include "entry_run.h"

#include "entry/entry.h"
#include "platform/keys.h"
#include "platform/scripted.h"
#include "station/station_data.h"
#include "support/program_run.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// With 90 stored first, a refused case that ends at 0.0 shows the old value was lost. An accepted
// zero differs by its cell text, bell and notice.
const entry_under_test direction_entry = {
    .routine = ant_direction,
    .value = &station::direction,
    .cells = direction_cell,
    .before = "90\r",
    .cells_before = " 90.0",
    .notice = "!!! DIRECTION range is 0 to 360 degrees !!!",
    .blank_during_notice = true,
};

// Text without a leading number counts as 0, which is in range here, so "abc" and "nan" pass. An
// exponent is read: 1e3 is 1000 and refused, where a bare 1 would pass. 12.34 is stored whole
// although the cell shows 12.3.
const entry_case direction_cases[] = {
    {"upper bound", "360\r", 360.0, "360.0", 0, false},
    {"zero", "0\r", 0.0, "  0.0", 0, false},
    {"minus zero shows unsigned", "-0\r", 0.0, "  0.0", 0, false},
    {"one decimal", "12.34\r", 12.34, " 12.3", 0, false},
    {"leading point", ".5\r", 0.5, "  0.5", 0, false},
    {"letters after the number", "12abc\r", 12.0, " 12.0", 0, false},
    {"letters only are 0", "abc\r", 0.0, "  0.0", 0, false},
    {"nan is 0, not nan", "nan\r", 0.0, "  0.0", 0, false},
    {"hexadecimal is 0, not 26", "0x1A\r", 0.0, "  0.0", 0, false},
    {"just above 360", "360.01\r", 0.0, "     ", 1, true},
    {"negative", "-0.1\r", 0.0, "     ", 1, true},
    {"exponent above 360", "1e3\r", 0.0, "     ", 1, true},
    {"empty line", "\r", 0.0, "     ", 1, true},
    {"leading blank", " 45\r", 0.0, "     ", 1, true},
    {"ended with Escape", "45\x1b", 0.0, "     ", 1, true},
};

TEST(DirectionEntry, AcceptsZeroTo360AndRefusesTheRestLosingTheOldValue)
{
    for (const entry_case& c : direction_cases)
        check_entry_case(direction_entry, c);
}

TEST(DirectionEntry, MinusZeroIsStoredAsPlusZero)
{
    fresh_form("-0\r");
    run_entry(ant_direction);
    // The table's comparison treats -0.0 and 0.0 as equal, so the sign needs its own check.
    EXPECT_FALSE(std::signbit(station::direction));
}

const entry_under_test freq_entry = {
    .routine = ant_freq,
    .value = &station::freq,
    .cells = freq_cell,
    .before = "1\r",
    .cells_before = "1.000",
    .notice = "!!! FREQUENCY range is 0.54 to 1.70 mHz !!!",
    .blank_during_notice = true,
};

// Zero is out of range here, so "nan" is refused. 0x1 read as hexadecimal would be 1 and pass, so
// its refusal shows the digits after the x are not used.
const entry_case freq_cases[] = {
    {"lower bound", "0.54\r", 0.54, "0.540", 0, false},
    {"upper bound", "1.7\r", 1.7, "1.700", 0, false},
    {"upper bound with two decimals", "1.70\r", 1.7, "1.700", 0, false},
    {"leading point", ".6\r", 0.6, "0.600", 0, false},
    {"plus sign", "+1.5\r", 1.5, "1.500", 0, false},
    {"exponent", "15e-1\r", 1.5, "1.500", 0, false},
    {"exponent without digits", "1e\r", 1.0, "1.000", 0, false},
    {"letters after the number", "1.2abc\r", 1.2, "1.200", 0, false},
    {"just below", "0.5399\r", 0.0, "     ", 1, true},
    {"just above", "1.7001\r", 0.0, "     ", 1, true},
    {"empty line", "\r", 0.0, "     ", 1, true},
    {"leading blank", " 1\r", 0.0, "     ", 1, true},
    {"ended with Escape", "1.5\x1b", 0.0, "     ", 1, true},
    {"nan", "nan\r", 0.0, "     ", 1, true},
    {"inf", "inf\r", 0.0, "     ", 1, true},
    {"infinity", "infinity\r", 0.0, "     ", 1, true},
    {"hexadecimal", "0x1\r", 0.0, "     ", 1, true},
};

TEST(FrequencyEntry, Accepts054To17AndRefusesTheRestLosingTheOldValue)
{
    for (const entry_case& c : freq_cases)
        check_entry_case(freq_entry, c);
}

// The stored value is the field at 1 km: 500 there shows as 500 / 1.609344 = 310.69 at 1 mile.
const entry_under_test field_entry = {
    .routine = ant_eff_fld,
    .value = &station::ant_e_fld,
    .cells = field_cells,
    .before = "K500\r",
    .cells_before = "    310.69|    500.00",
    .notice = "!!! EFFECTIVE FIELD range is 1.0 to 10000 mV/M @ 1KM !!!",
    .blank_during_notice = false,
};

// Must stay above field_cases, which uses it: such objects are initialised in order of definition
// within a source file.
const std::string left_arrow = extended(scan_left); // its second byte is a K

// The range applies after conversion to 1 km: M6213.71 gives 9999.997 and passes, M6213.72 gives
// 10000.013 and fails, and M0.62 gives 0.998, just under 1.
const entry_case field_cases[] = {
    {"1 at 1 km", "K1\r", 1.0, "      0.62|      1.00", 0, false},
    {"10000 at 1 km", "k10000\r", 10000.0, "   6213.71|  10000.00", 0, false},
    {"1 at 1 mile", "m1\r", 1.609344, "      1.00|      1.61", 0, false},
    {"largest at 1 mile", "M6213.71\r", 6213.71 * 1.609344, "   6213.71|  10000.00", 0, false},
    {"exponent", "K1e3\r", 1000.0, "    621.37|   1000.00", 0, false},
    {"above 10000 at 1 mile", "M6213.72\r", 0.0, "          |          ", 1, true},
    {"0.62 at 1 mile is under 1 at 1 km", "M0.62\r", 0.0, "          |          ", 1, true},
    {"below 1", "K0.99\r", 0.0, "          |          ", 1, true},
    {"above 10000", "K10000.01\r", 0.0, "          |          ", 1, true},
    {"nan", "Knan\r", 0.0, "          |          ", 1, true},
    {"inf", "Kinf\r", 0.0, "          |          ", 1, true},
    {"hexadecimal is 0, not 26", "K0x1A\r", 0.0, "          |          ", 1, true},
    {"empty line keeps it", "K\r", 500.0, "    310.69|    500.00", 1, false},
    {"Escape keeps it", "K12\x1b", 500.0, "    310.69|    500.00", 1, false},
    {"leading blank keeps it", "K 5\r", 500.0, "    310.69|    500.00", 1, false},
    {"Enter at the unit selector keeps it", "\r", 500.0, "    310.69|    500.00", 1, false},
    {"Escape at the unit selector asks again", "\x1bK1\r", 1.0, "      0.62|      1.00", 1, false},
    {"another key asks again", "xk1\r", 1.0, "      0.62|      1.00", 1, false},
    {"an arrow's second byte is no unit key", left_arrow + "m1\r", 1.609344, "      1.00|      1.61", 1,
        false},
};

TEST(FieldEntry, HoldsMvPerMAt1KmFrom1To10000AndKeepsTheOldValueWhenNothingIsTyped)
{
    for (const entry_case& c : field_cases)
        check_entry_case(field_entry, c);
}

// In the last script D with an empty line gives a bell and a delay, F1 gives neither, and E left
// with Enter gives a bell alone: 2 bells and 1 delay.
const menu_case antenna_menu_cases[] = {
    {"Enter leaves", "\r", 0, 0},
    {"Escape leaves", "\x1b", 0, 0},
    {"Q leaves", "Q", 0, 0},
    {"q leaves", "q", 0, 0},
    {"another key rings", "x\r", 1, 0},
    {"an F10's second byte is no D", extended(scan_f10) + "\r", 1, 0},
    {"d is the direction", "d\r\r", 1, 1},
    {"f is the frequency", "f\r\r", 1, 1},
    {"e is the effective field", "e\r\r", 1, 0},
    {"entries come back to the sub-menu", "D\rF1\rE\rq", 2, 1},
};

TEST(AntennaMenu, RunsItsEntriesUntilEnterEscapeOrQ)
{
    for (const menu_case& c : antenna_menu_cases)
        check_menu_case(ant_data, c);
}

TEST(FrequencyEntry, LeavesTheHeightAsItWas)
{
    // One script feeds all three calls in turn. The cells hold 163.87 ft for a quarter wavelength
    // at 1.5 MHz; reworked at 1 MHz they would show 245.81 ft, so unchanged text shows the new
    // frequency leaves them alone.
    fresh_form("1.5\rW0.25\r1\r");
    run_entry(ant_freq);
    run_entry(structure_hght);
    std::string height = height_cells();
    run_entry(ant_freq);
    EXPECT_EQ(station::freq, 1.0);
    EXPECT_EQ(station::ant_wl, 0.25);
    EXPECT_EQ(height_cells(), height);
}

} // namespace
