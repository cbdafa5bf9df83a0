/*
 * Checks the two estimate cells of the form, first by calling calc_re_rad directly on the shared
 * station data and then through the command loop. The station values are globals that outlast a
 * test, so start_on_form zeroes them and draws a fresh form before a direct calculation.
 */
#include "app/re_rad.h"
#include "console/console.h"
#include "form/form.h"
#include "platform/screen.h"
#include "platform/scripted.h"
#include "station/station_data.h"
#include "support/expected_form.h"
#include "support/program_run.h"
#include "support/screen_dump.h"

#include <gtest/gtest.h>

namespace {

const std::string chart_notice = "READING EFFECTIVE FIELD FROM FCC CHART 73.190 Figure 8, Curve A. . .";
const std::string blank_cell(10, ' ');

void enter_worked_example()
{
    station::ant_e_fld = 1000.0;
    station::freq = 1.0;
    station::ant_wl = 0.25;
    station::dist = 1.0;
    station::effect = 0.5;
}

void start_on_form()
{
    scripted_start("");
    screen_clear();
    draw_calc_screen();
    station::zero_station_data();
}

TEST(ReRadCells, TheWorkedExampleShowsInBothCellsInReverseVideo)
{
    start_on_form();
    enter_worked_example();
    calc_re_rad();
    // The same estimate in two units: 37.26 at 1 km divided by 1.609344 is 23.15 at 1 mile.
    EXPECT_EQ(cell_text(form::re_rad_mile), "    23.15 ");
    EXPECT_EQ(cell_text(form::re_rad_km), "    37.26 ");
    for (int col = 56; col <= 65; ++col)
        EXPECT_EQ(attr_at(col, 14), 112);
    EXPECT_EQ(row_text(25), padded_row(chart_notice)) << "the chart's notice is left on the command line";
    EXPECT_EQ(attr_at(1, 25), 7);
}

TEST(ReRadCells, AnyInputAtZeroBlanksBothCellsWithoutReadingTheChart)
{
    struct missing_input {
        const char* name;
        double* value;
    };
    const missing_input inputs[] = {
        {"ant_e_fld", &station::ant_e_fld},
        {"freq", &station::freq},
        {"ant_wl", &station::ant_wl},
        {"dist", &station::dist},
        {"effect", &station::effect},
    };
    for (const missing_input& missing : inputs) {
        start_on_form();
        // A full estimate comes first, so that blank cells afterwards prove they were cleared and
        // not just left unfilled. The command line is wiped in between, so a notice found later
        // could come only from the second calculation.
        enter_worked_example();
        calc_re_rad();
        ASSERT_EQ(cell_text(form::re_rad_mile), "    23.15 ");
        clr_cmd_line();
        *missing.value = 0.0;
        calc_re_rad();
        EXPECT_EQ(cell_text(form::re_rad_mile), blank_cell) << missing.name;
        EXPECT_EQ(cell_text(form::re_rad_km), blank_cell) << missing.name;
        for (const form::cell& cell : {form::re_rad_mile, form::re_rad_km})
            for (int col : {cell.col, cell.col + cell.width - 1})
                EXPECT_EQ(attr_at(col, cell.row), 112) << missing.name << ", column " << col;
        EXPECT_EQ(row_text(25), std::string(80, ' ')) << missing.name << ": no notice either";
    }
}

TEST(ReRadCells, ALongNegativeOrLargeValueRunsOnToTheTenthCell)
{
    start_on_form();
    // Field, frequency, distance and efficiency stand at the ends of their accepted ranges, which
    // gives eight-character numbers in the ten-column cells.
    station::ant_e_fld = 10000.0;
    station::freq = 0.54;
    station::ant_wl = 0.55;
    station::dist = 0.03;
    station::effect = 0.9999;
    calc_re_rad();
    EXPECT_EQ(cell_text(form::re_rad_mile), " 35734.57 ");
    EXPECT_EQ(cell_text(form::re_rad_km), " 57509.22 ");
}

int turn;

// Enters the data at the first wait and takes the height away again at the second.
void data_arrives_then_height_goes()
{
    ++turn;
    if (turn == 1)
        enter_worked_example();
    if (turn == 2) {
        EXPECT_EQ(cell_text(form::re_rad_mile), "    23.15 ");
        EXPECT_EQ(row_text(25).substr(0, 7), "SELECT:") << "the notice is gone by the next menu";
        station::ant_wl = 0.0;
    }
}

TEST(ReRadCells, EveryTurnOfTheCommandLoopRecomputesAndAZeroInputBlanksTheEstimate)
{
    turn = 0;
    // The x keys select nothing, so the estimate can change only because the loop recalculates.
    // Two keys give three waits: data entered, estimate seen and height removed, cells blank.
    run_program("xx", data_arrives_then_height_goes);
    EXPECT_EQ(turn, 3);
    EXPECT_EQ(cell_text(form::re_rad_mile), blank_cell);
    EXPECT_EQ(cell_text(form::re_rad_km), blank_cell);
}

} // namespace
