// The viewer from the main menu: its keys, and the calculation screen given back.

#include "console/console.h"
#include "platform/keys.h"
#include "platform/screen.h"
#include "platform/scripted.h"
#include "support/program_run.h"
#include "support/screen_dump.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ViewerFromMainMenu, QuestionMarkSlashAndIOpenIt)
{
    for (const char* key : {"?", "/", "I", "i"}) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(run_program(key));
        EXPECT_EQ(text_at(27, 1, 26), "+++ On AM Re-Radiation +++");
        EXPECT_EQ(text_at(1, 25, 12), "LC:0000/0170");
    }
}

screen_type before;
screen_type last;
int before_col, before_row, last_col, last_row;
int waits = 0;

// At the main menu's first wait, gives the screen blinking, bright and odd cells
// and keeps it; every wait after keeps the screen as it is then.
void keep_screens()
{
    if (++waits == 1) {
        do_blink(1, 8, 3);
        do_intens(14, 17, 3);
        video_page_memory(0)[5][40] = {'*', 0x9C};
        screen_goto(78, 25);
        screen_copy_out(before);
        before_col = screen_cursor_col();
        before_row = screen_cursor_row();
    }
    screen_copy_out(last);
    last_col = screen_cursor_col();
    last_row = screen_cursor_row();
}

TEST(ViewerFromMainMenu, CalculationScreenComesBackCellForCell)
{
    waits = 0;
    std::string keys = "I" + extended(scan_end) + extended(scan_alt_k) + "kelmovix" + enter + " " + escape +
        extended(scan_pgup) + escape;
    EXPECT_FALSE(run_program(keys, keep_screens));
    ASSERT_GT(waits, 2);
    for (int row = 0; row < 25; ++row)
        for (int col = 0; col < 80; ++col) {
            SCOPED_TRACE("col " + std::to_string(col + 1) + " row " + std::to_string(row + 1));
            ASSERT_EQ(last[row][col].ch, before[row][col].ch) << screen_picture();
            ASSERT_EQ(last[row][col].attr, before[row][col].attr);
        }
    EXPECT_EQ(last_col, before_col);
    EXPECT_EQ(last_row, before_row);
}

} // namespace
