// The worked example entered through the menus, read back at columns written out here
// rather than taken from the form's cell table, so that a cell moved in that table shows.
#include "support/program_run.h"
#include "support/screen_dump.h"

#include <gtest/gtest.h>

namespace {

// The reverse-video cells of a row as '#', the rest as '.'.
std::string reverse_video_of_row(int row)
{
    std::string mask;
    for (int col = 1; col <= 80; ++col)
        mask += attr_at(col, row) == 112 ? '#' : '.';
    return mask;
}

TEST(FilledForm, EveryValueAndTheEstimateStandInTheirOwnColumns)
{
    const std::string keys = "AEK1000" + enter + "D45" + enter + "F1.0" + enter + enter + "SLWater tower" +
        enter + "HW0.25" + enter + "DK1" + enter + "E0.5" + enter + enter;
    run_program(keys);
    struct shown_row {
        int row;
        const char* text;
        const char* reverse_video;
    };
    const shown_row rows[] = {
        {14, "|     621.37 |    1000.00 |    45.0   |   1.000   |  |     23.15  |     37.26  |",
            "..##########...##########...#########...#########......##########...##########.."},
        {17, "RE-RADIATING <S>TRUCTURE <L>ocation: Water tower                                ",
            "########################.###.........#########################################.."},
        {22, "|  0.250 | 245.81 |  74.92 |  90.00 |  0.62/3280.8  |  1.00/1000.0  |  0.500   |",
            "..######...######...######...######...#############...#############...########.."},
    };
    for (const shown_row& r : rows) {
        EXPECT_EQ(row_text(r.row), r.text) << "row " << r.row << screen_picture();
        EXPECT_EQ(reverse_video_of_row(r.row), r.reverse_video) << "row " << r.row;
    }
}

} // namespace
