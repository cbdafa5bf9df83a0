#include "support/expected_form.h"
#include "support/terminal_fixture.h"

#include <csignal>
#include <gtest/gtest.h>

namespace {

class TerminalProgram : public terminal_test {
protected:
    bool menu_shown(tmux_session& s) { return s.wait_for_text(25, main_menu); }
};

TEST_F(TerminalProgram, ShowsTheFormRunsTheMenuKeysAndGivesTheTerminalBack)
{
    tmux_session s(program_in_shell(dir));
    ASSERT_TRUE(menu_shown(s)) << s.last().row_text(1);
    shown_screen screen = s.capture();
    EXPECT_EQ(screen.row_text(1).substr(0, 8), "KELMOVIX");
    EXPECT_EQ(screen.row_text(1).substr(14, 54), "++ Estimate RE-RADIATION for Structures in AM Field ++");
    for (int row = 2; row <= 24; ++row)
        EXPECT_EQ(screen.row_text(row), form_rows[row - 1]) << "row " << row;
    EXPECT_EQ(screen.row_text(25), main_menu_row);
    EXPECT_EQ(screen.cursor_col, 78);
    EXPECT_EQ(screen.cursor_row, 25);

    const shown_cell& heading = screen.cell(1, 8);
    EXPECT_EQ(heading.fg, 0) << "reverse video is black on grey";
    EXPECT_EQ(heading.bg, 7);
    const shown_cell& value = screen.cell(5, 14);
    EXPECT_EQ(value.fg, 0);
    EXPECT_EQ(value.bg, 7);
    const shown_cell& text = screen.cell(3, 4);
    EXPECT_EQ(text.bg, 0) << "normal text has an explicit black background";
    EXPECT_NE(text.fg, 0);
    EXPECT_EQ(screen.cell(80, 25).bg, 0);

    s.send_keys("V");
    ASSERT_TRUE(s.wait_for_text(25, "Edit DATE: 11/22/92"));
    ASSERT_TRUE(menu_shown(s)) << "the identification line gives way to the menu: " << s.last().row_text(25);

    s.send_keys("R");
    ASSERT_TRUE(s.wait_for_text(25, "DO YOU REALLY WANT TO RESTART?"));
    s.send_keys("N");
    ASSERT_TRUE(menu_shown(s));

    s.send_keys("Up");
    ASSERT_TRUE(menu_shown(s));
    s.send_keys("Q");
    ASSERT_TRUE(s.wait_for_text(25, "DO YOU REALLY WANT TO QUIT"));
    s.send_keys("Y");
    EXPECT_EQ(exit_status(), "0\n");
    EXPECT_TRUE(modes_restored());
    screen = s.capture();
    for (int row = 1; row <= 25; ++row)
        EXPECT_EQ(screen.row_text(row).find("KELMOVIX"), std::string::npos)
            << "the shell's own screen is back, row " << row;
}

TEST_F(TerminalProgram, CtrlCEndsAtOnceAndRestoresTheTerminal)
{
    tmux_session s(program_in_shell(dir));
    ASSERT_TRUE(menu_shown(s));
    s.send_keys("C-c");
    EXPECT_EQ(exit_status(), std::to_string(128 + SIGINT) + "\n");
    EXPECT_TRUE(modes_restored());
}

TEST_F(TerminalProgram, SigtermEndsAndRestoresTheTerminal)
{
    tmux_session s(program_in_shell(dir));
    ASSERT_TRUE(menu_shown(s));
    std::system(("kill -TERM " + wait_for_file(dir + "/pid")).c_str());
    EXPECT_EQ(exit_status(), std::to_string(128 + SIGTERM) + "\n");
    EXPECT_TRUE(modes_restored());
}

TEST_F(TerminalProgram, ASmallTerminalShowsANoticeAndTheFormComesBackWhenLargeAgain)
{
    tmux_session s(program_in_shell(dir), 60, 20);
    ASSERT_TRUE(s.wait_for_text(1, "at least 80 columns and 25 rows"));
    s.send_keys("V");
    s.resize(80, 25);
    ASSERT_TRUE(s.wait_for([](const shown_screen& screen) {
        return screen.row_text(22) == form_rows[21] && screen.row_text(25).find("SELECT:") == 0;
    })) << s.last().row_text(1);
    EXPECT_EQ(s.last().row_text(3), form_rows[2]);
}

TEST_F(TerminalProgram, AnUnknownTerminalTypeIsRefusedWithOneLine)
{
    tmux_session s("TERM=no-such-terminal " + shell_quote(kelmovix_binary()) + " 2>" + dir + "/err; echo $? > " +
                   dir + "/status; sleep 600");
    EXPECT_EQ(exit_status(), "1\n");
    EXPECT_NE(wait_for_file(dir + "/err").find("no-such-terminal"), std::string::npos);
}

} // namespace
