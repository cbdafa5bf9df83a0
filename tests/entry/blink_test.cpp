/*
 * Checks which labels and cells of the form blink while the program waits in a sub-menu or an
 * entry, and that they stop afterwards. A hook passed to run_program writes the blinking cells
 * into a shared string, which is compared with the text expected for the keys typed so far.
 */
#include "entry_run.h"

#include "platform/screen.h"
#include "support/program_run.h"
#include "support/screen_dump.h"

#include <gtest/gtest.h>

namespace {

std::string blinking_at_wait;

// Every blinking cell of the calculation screen as "col,row=attr".
void record_blinking()
{
    // Starting over at each call keeps the reading of the last wait alone.
    blinking_at_wait.clear();
    for (int row = 1; row < screen_rows; ++row) {
        for (int col = 1; col <= screen_cols; ++col) {
            // Bit 128 of a text attribute is blink: 240 is reverse video 112 plus 128, and 135 is
            // 7 plus 128.
            if (attr_at(col, row) & 128)
                blinking_at_wait += std::to_string(col) + "," + std::to_string(row) + "=" +
                    std::to_string(attr_at(col, row)) + " ";
        }
    }
}

// Gives the format of record_blinking, trailing blank included, for three neighbouring cells of
// one attribute.
std::string run(int col, int row, int attr)
{
    std::string cells;
    for (int i = 0; i < 3; ++i)
        cells += std::to_string(col + i) + "," + std::to_string(row) + "=" + std::to_string(attr) + " ";
    return cells;
}

struct blink_case {
    std::string keys; // from the main menu, ending at a wait
    std::string blinking;
};

const std::string antenna_label = run(1, 8, 240);
const std::string structure_label = run(14, 17, 240);
// The height entry refuses to start without a frequency, so the SH cases enter 1 MHz first and
// leave the antenna menu with the second Enter.
const std::string freq_given = "AF1\r\r";

// Expected cells must be listed row by row and left to right, the order of the scan. SE is spelled
// out because its three cells do not share one attribute.
const blink_case blink_cases[] = {
    {"", ""},
    {"A", antenna_label},
    {"a", antenna_label},
    {"AD", antenna_label + run(28, 11, 135)},
    {"AF", antenna_label + run(41, 11, 135)},
    {"AE", antenna_label},
    {"AEK", antenna_label},
    {"AD5\r", antenna_label},
    {"AEK5\r", antenna_label},
    {"A\r", ""},
    {"S", structure_label},
    {"s", structure_label},
    {"SL", structure_label + run(26, 17, 240)},
    {"SD", structure_label + run(42, 19, 240)},
    {"SDK", structure_label + run(42, 19, 240)},
    {freq_given + "SH", structure_label + run(20, 19, 240)},
    {freq_given + "SHW", structure_label + run(20, 19, 240)},
    {"SE", structure_label + "70,22=135 71,22=240 72,22=240 "},
    {"SLMast\r", structure_label},
    {"SDK1\r", structure_label},
    {"SE0.5\r", structure_label},
    {freq_given + "SHW0.25\r", structure_label},
    {"S\r", ""},
};

TEST(EntryBlink, LabelsBlinkWhileTheirSubMenuOrEntryWaitsAndNoLonger)
{
    for (const blink_case& c : blink_cases) {
        SCOPED_TRACE("keys \"" + c.keys + "\"");
        // Without this, a run in which the hook is not called would be compared with the previous
        // case's cells.
        blinking_at_wait.clear();
        run_program(c.keys, record_blinking);
        EXPECT_EQ(blinking_at_wait, c.blinking);
    }
}

TEST(EntryBlink, LabelsAreReverseVideoAgainAfterTheSubMenus)
{
    run_program("A\rS\r");
    for (int col = 1; col <= 3; ++col)
        EXPECT_EQ(attr_at(col, 8), 112);
    for (int col = 14; col <= 16; ++col)
        EXPECT_EQ(attr_at(col, 17), 112);
}

} // namespace
