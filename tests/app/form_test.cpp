/*
 * Checks the calculation screen cell by cell, text and attribute, against the expected rows and
 * reverse-video runs. One shared check serves three ways of reaching the screen: drawn directly,
 * shown at program start, and drawn again by a restart after a wait hook has spoiled it.
 */
#include "form/form.h"
#include "platform/screen.h"
#include "platform/scripted.h"
#include "support/expected_form.h"
#include "support/program_run.h"
#include "support/screen_dump.h"

#include <gtest/gtest.h>

namespace {

void expect_calculation_screen()
{
    // The pieces cover the whole row: 8 for the name, 4 for the suffix, 2 blanks, 54 for the
    // title, 1 blank and 11 for the notice make 80.
    std::string title = row_text(1);
    EXPECT_EQ(title.substr(0, 8), "KELMOVIX");
    EXPECT_NE(title.substr(8, 4), "    ") << "an edition suffix follows the name";
    EXPECT_EQ(title.substr(12, 2), "  ");
    EXPECT_EQ(title.substr(14, 54), "++ Estimate RE-RADIATION for Structures in AM Field ++");
    EXPECT_EQ(title.substr(68, 1), " ");
    EXPECT_NE(title.substr(69, 11).find("92"), std::string::npos) << "the notice names the year";
    for (int row = 2; row <= 24; ++row)
        EXPECT_EQ(row_text(row), form_rows[row - 1]) << "row " << row << screen_picture();
    for (int row = 1; row <= 24; ++row)
        for (int col = 1; col <= 80; ++col)
            ASSERT_EQ(attr_at(col, row), in_runs(reverse_runs, 23, col, row) ? 112 : 7)
                << "column " << col << " row " << row;
}

TEST(CalculationScreen, DrawnFromAClearedScreenIsTheFormExactly)
{
    scripted_start("");
    screen_clear();
    draw_calc_screen();
    expect_calculation_screen();
    EXPECT_EQ(row_text(25), std::string(80, ' '));
    EXPECT_EQ(screen_col(), 78) << "the cursor rests on the last reverse-video cell";
    EXPECT_EQ(screen_row(), 22);
}

TEST(CalculationScreen, StartUpShowsTheFormAndTheMainMenuWithTheCursorBetweenItsBrackets)
{
    EXPECT_FALSE(run_program(""));
    expect_calculation_screen();
    EXPECT_EQ(row_text(25), main_menu_row);
    for (int col = 1; col <= 79; ++col)
        ASSERT_EQ(attr_at(col, 25), 112) << col;
    EXPECT_EQ(attr_at(80, 25), 7);
    EXPECT_EQ(screen_col(), 78);
    EXPECT_EQ(screen_row(), 25);
    EXPECT_EQ(scripted_bells(), 2) << "one before the screen is cleared, one at the first turn";
}

int waits_seen;

// Scribbles over the form the first time the main menu waits, as entries would.
void scribble_on_first_wait()
{
    // Later waits must leave the screen alone, or the hook would spoil the redrawn form before it
    // is checked.
    if (waits_seen++ == 0) {
        // These indexes count from 0, so this is row 17, column 41 in the terms of row_text and
        // attr_at.
        video_page_memory(0)[16][40] = {'X', 112};
        video_page_memory(0)[13][5] = {'9', 135};
        video_page_memory(0)[4][4] = {'?', 7};
    }
}

TEST(CalculationScreen, RestartDrawsTheFormAnewOverWhatWasWritten)
{
    waits_seen = 0;
    EXPECT_FALSE(run_program("ry", scribble_on_first_wait));
    expect_calculation_screen();
}

} // namespace
