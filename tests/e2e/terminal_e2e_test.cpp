/*
 * Runs the program in a shell inside tmux and checks the form, the menu keys, the size notice and
 * the state of the terminal afterwards. Tests wait for row 25 or the notice before they type, and
 * those that end the program then read the exit status the shell has written to the test's
 * directory. Tests of the small terminal start in one or resize to it and rebuild the wrapped
 * notice with notice_text. The remaining tests vary TERM and the locale, for keys, line-drawing
 * characters and an unknown terminal type.
 */
#include "support/expected_form.h"
#include "support/terminal_fixture.h"

#include <csignal>
#include <cstdio>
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

    // Normal text and reverse video in the terminal's own colours, which curses need
    // not send again after each reset of the attributes.
    EXPECT_TRUE(screen.cell(1, 8).in_reverse_video()) << "the heading";
    EXPECT_TRUE(screen.cell(5, 14).in_reverse_video()) << "a value cell";
    EXPECT_TRUE(screen.cell(3, 4).in_normal_video());
    EXPECT_TRUE(screen.cell(80, 25).in_normal_video());

    s.send_keys("V");
    // No key is sent after this line shows: the menu has to come back by itself.
    ASSERT_TRUE(s.wait_for_text(25, "Edit DATE: 11/22/92"));
    ASSERT_TRUE(menu_shown(s)) << "the identification line gives way to the menu: " << s.last().row_text(25);

    s.send_keys("R");
    ASSERT_TRUE(s.wait_for_text(25, "DO YOU REALLY WANT TO RESTART?"));
    s.send_keys("N");
    ASSERT_TRUE(menu_shown(s));

    // A key without a menu entry has to leave the menu as it is.
    s.send_keys("Up");
    ASSERT_TRUE(menu_shown(s));
    s.send_keys("Q");
    ASSERT_TRUE(s.wait_for_text(25, "DO YOU REALLY WANT TO QUIT"));
    s.send_keys("Y");
    // The exit status comes first: only once the program has ended can modes and screen be judged.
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
    // The shell reports 128 plus the signal number, 130 for SIGINT.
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

const std::string size_notice = "KELMOVIX needs a terminal of at least 80 columns and 25 rows.";

// The notice as the rows show it, its lines joined by one blank each.
std::string notice_text(const shown_screen& screen)
{
    std::string text;
    for (int row = 1; row <= static_cast<int>(screen.rows.size()); ++row) {
        std::string line = screen.row_text(row);
        // On a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole row is
        // erased and then skipped.
        line.erase(line.find_last_not_of(' ') + 1);
        // A word broken across two rows would gain a blank here and no longer match size_notice,
        // so the comparison also proves the wrapping.
        if (!line.empty())
            text += (text.empty() ? "" : " ") + line;
    }
    return text;
}

TEST_F(TerminalProgram, ASmallTerminalShowsANoticeAndTheFormComesBackWhenLargeAgain)
{
    tmux_session s(program_in_shell(dir), 60, 20);
    ASSERT_TRUE(s.wait_for([](const shown_screen& screen) { return notice_text(screen) == size_notice; }))
        << s.last().row_text(1);
    s.send_keys("V");
    s.resize(80, 25);
    // Row 22 and the menu row are awaited together, so that a half-drawn form is not accepted.
    ASSERT_TRUE(s.wait_for([](const shown_screen& screen) {
        return screen.row_text(22) == form_rows[21] && screen.row_text(25).find("SELECT:") == 0;
    })) << s.last().row_text(1);
    EXPECT_EQ(s.last().row_text(3), form_rows[2]);
}

TEST_F(TerminalProgram, TheNoticeWrapsBetweenWordsInANarrowTerminal)
{
    tmux_session s(program_in_shell(dir), 24, 10);
    ASSERT_TRUE(s.wait_for([](const shown_screen& screen) { return notice_text(screen) == size_notice; }))
        << s.last().row_text(1) << "|" << s.last().row_text(2);
    // With "terminal" the row would need 25 columns and there are 24, so the word moves down and 8
    // blanks fill the row.
    EXPECT_EQ(s.last().row_text(1), "KELMOVIX needs a        ");
}

// Keys typed while only the notice shows must not act on the hidden form: without the
// guard, "q" "y" quits unseen and "A" opens a sub-menu.
TEST_F(TerminalProgram, KeysTypedWhileTheNoticeShowsAreDiscarded)
{
    tmux_session s(program_in_shell(dir));
    ASSERT_TRUE(menu_shown(s));
    shown_screen before = s.capture();
    s.resize(60, 20);
    ASSERT_TRUE(s.wait_for([](const shown_screen& screen) { return notice_text(screen) == size_notice; }));
    for (const char* key : {"A", "q", "y", "Up", "Enter"})
        s.send_keys(key);
    // The shell writes this file when the program ends; if it is still empty after half a second,
    // the program is running on.
    EXPECT_EQ(wait_for_file(dir + "/status", 500), "") << "the program quit unseen";
    s.resize(80, 25);
    ASSERT_TRUE(s.wait_for([](const shown_screen& screen) { return screen.row_text(22) == form_rows[21]; }));
    ASSERT_TRUE(menu_shown(s));
    // A key that had acted on the hidden form, such as "A" opening its sub-menu, would show as a
    // difference here.
    for (int row = 1; row <= 25; ++row)
        EXPECT_EQ(s.last().row_text(row), before.row_text(row)) << "row " << row;
    s.send_keys("A");
    EXPECT_TRUE(s.wait_for_text(25, "SELECT:  Antenna System")) << "keys act again once the form shows";
}

TEST_F(TerminalProgram, CtrlCStillEndsTheProgramWhileTheNoticeShows)
{
    tmux_session s(program_in_shell(dir), 60, 20);
    ASSERT_TRUE(s.wait_for([](const shown_screen& screen) { return notice_text(screen) == size_notice; }));
    s.send_keys("C-c");
    EXPECT_EQ(exit_status(), std::to_string(128 + SIGINT) + "\n");
    EXPECT_TRUE(modes_restored());
}

// `keys` may hold an option as well as a key name: -l makes tmux send the characters as they are.
struct known_key {
    const char* name;
    const char* keys; // tmux send-keys arguments
};

// Keys xterm sends that the PC keyboard has no code for: each must still reach the
// program, which takes any key but Y at the restart question for no.
const known_key keys_without_pc_code[] = {
    {"CtrlLeft", "C-Left"},
    {"ShiftF5", "S-F5"},
    {"AltUp", "M-Up"},
    {"ShiftUp", "S-Up"},
    {"CtrlUp", "C-Up"},
    {"CtrlAt", "C-@"},
    {"Euro", "-l \xe2\x82\xac"},
    {"CtrlShiftHome", "C-S-Home"},
};

class KeysWithoutPcCode : public terminal_test, public testing::WithParamInterface<known_key> { };

TEST_P(KeysWithoutPcCode, ReachTheProgramAsAKey)
{
    // The key codes depend on the terminal type, so it is fixed here.
    tmux_session s(program_in_shell(dir, "TERM=xterm-256color"));
    ASSERT_TRUE(s.wait_for_text(25, "SELECT: <A>ntenna"));
    s.send_keys("R");
    ASSERT_TRUE(s.wait_for_text(25, "DO YOU REALLY WANT TO RESTART?"));
    s.send_keys(GetParam().keys);
    // A key that is lost leaves the question standing, and the wait runs out after 3 seconds.
    EXPECT_TRUE(s.wait_for_text(25, "SELECT: <A>ntenna", 3000)) << s.last().row_text(25);
}

INSTANTIATE_TEST_SUITE_P(Xterm, KeysWithoutPcCode, testing::ValuesIn(keys_without_pc_code),
    [](const auto& info) { return std::string(info.param.name); });

// Outside a UTF-8 locale the viewer's shade and arrows come from the terminal's
// line-drawing set where it has one, and are ASCII stand-ins where it has none.
TEST_F(TerminalProgram, TheViewerUsesTheLineDrawingSetOutsideUtf8)
{
    // `shade`, `up` and `down` are the characters expected in the cells; `line_drawing` says
    // whether they are to come from the line-drawing set.
    struct terminal_case {
        const char* term;
        bool line_drawing;
        const char* shade;
        const char* up;
        const char* down;
    };
    // In the line-drawing set the letter a stands for the shade, and - and . for the up and down
    // arrows. The cell keeps that letter, and its line_drawing flag tells it from plain text.
    const terminal_case cases[] = {{"screen", true, "a", "-", "."}, {"xterm-r5", false, "#", "^", "v"}};
    for (const terminal_case& c : cases) {
        SCOPED_TRACE(c.term);
        tmux_session s(program_in_shell(dir, std::string("LANG=C LC_ALL=C TERM=") + c.term));
        ASSERT_TRUE(s.wait_for_text(25, "SELECT: <A>ntenna"));
        s.send_keys("I");
        ASSERT_TRUE(s.wait_for_text(25, "LC:0000/0170"));
        const shown_screen& screen = s.last();
        EXPECT_EQ(screen.cell(1, 1).glyph, c.shade);
        EXPECT_EQ(screen.cell(1, 1).line_drawing, c.line_drawing);
        std::string legend = screen.row_text(25);
        // An index from 0, while cell() counts from 1, hence the + 1. The up arrow lies 6 places
        // after the P of PgDn, the down arrow 3 columns further on.
        size_t up = legend.find("PgDn") + 6;
        EXPECT_EQ(screen.cell(static_cast<int>(up) + 1, 25).glyph, c.up) << legend;
        EXPECT_EQ(screen.cell(static_cast<int>(up) + 1, 25).line_drawing, c.line_drawing);
        EXPECT_EQ(screen.cell(static_cast<int>(up) + 4, 25).glyph, c.down) << legend;
        EXPECT_EQ(screen.cell(static_cast<int>(up) + 4, 25).line_drawing, c.line_drawing);
        s.send_keys("Escape");
        ASSERT_TRUE(s.wait_for_text(25, "SELECT: <A>ntenna"));
        s.send_keys("Q");
        s.send_keys("Y");
        ASSERT_EQ(exit_status(), "0\n");
        // The rounds share one directory, so without this the next round would read the old exit
        // status before its own program had ended.
        std::remove((dir + "/status").c_str());
    }
}

TEST_F(TerminalProgram, AnUnknownTerminalTypeIsRefusedWithOneLine)
{
    // Only the error output goes to a file. The sleep keeps the shell, and with it the session,
    // alive after the program has ended.
    tmux_session s("TERM=no-such-terminal " + shell_quote(kelmovix_binary()) + " 2>" + dir +
        "/err; echo $? > " + dir + "/status; sleep 600");
    EXPECT_EQ(exit_status(), "1\n");
    EXPECT_NE(wait_for_file(dir + "/err").find("no-such-terminal"), std::string::npos);
}

} // namespace
