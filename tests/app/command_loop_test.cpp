/*
 * Plays scripted keys into the whole program and checks what the bottom row shows, how often the
 * bell rings and whether the run ends by quitting. The hooks set in run_recorded note row 25 and
 * the cursor column at each wait for a key and at each delay, and the tests then compare those two
 * shared lists with the expected sequence. A run whose keys give out before a confirmed quit
 * returns false, so its last recorded line is the menu or question still waiting.
 */
#include "platform/screen.h"
#include "platform/scripted.h"
#include "support/expected_form.h"
#include "support/program_run.h"
#include "support/screen_dump.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

const std::string menu = main_menu;
const std::string quit_question = "DO YOU REALLY WANT TO QUIT <Y>es or <N>o? < >";
const std::string restart_question = "DO YOU REALLY WANT TO RESTART?  <Y>es or <N>o? < >";

// The command line and the cursor column each time the program waits for a key or a delay.
std::vector<std::string> command_lines;
std::vector<int> cursor_cols;

void record_command_line()
{
    command_lines.push_back(row_text(25));
    cursor_cols.push_back(screen_col());
}

void record_delay(int)
{
    record_command_line();
}

// The two lists outlive a run, so they are emptied first; the table below makes many runs inside
// one test.
bool run_recorded(const std::string& keys, const std::string& during_delay = "")
{
    command_lines.clear();
    cursor_cols.clear();
    scripted_start(keys);
    scripted_on_wait(record_command_line);
    scripted_on_delay(record_delay);
    scripted_keys_during_delay(during_delay);
    return run_started_program();
}

struct loop_case {
    const char* name;
    std::string keys;
    bool quits;
    std::vector<std::string> shown; // the command line at each wait, in order
    int bells;
};

// The bell counts add up from the start: one before the screen is cleared and one at the first
// menu make 2. "qn" adds one for q and one for the next menu, giving 4; "RY" gives 5 because a
// restart repeats both opening bells.
const loop_case loop_cases[] = {
    {"a key that selects nothing", "x", false, {menu, menu}, 4},
    {"an extended key selects nothing, its second byte never acts", extended(72), false, {menu, menu}, 4},
    {"q asks to quit and y quits", "qy", true, {menu, quit_question}, 3},
    {"Q and Y in capitals", "QY", true, {menu, quit_question}, 3},
    {"Enter asks to quit", enter + "y", true, {menu, quit_question}, 3},
    {"Escape asks to quit", escape + "Y", true, {menu, quit_question}, 3},
    {"n at the quit question goes on", "qn", false, {menu, quit_question, menu}, 4},
    {"Enter at the quit question is no", "q" + enter, false, {menu, quit_question, menu}, 4},
    {"an extended key at the quit question is no", "q" + extended(80), false, {menu, quit_question, menu}, 4},
    {"r asks to restart, n goes on", "rn", false, {menu, restart_question, menu}, 4},
    {"R then Y restarts", "RY", false, {menu, restart_question, menu}, 5},
    {"V shows the identification line", "v", false, {menu, "<identification>", menu}, 4},
};

TEST(CommandLoop, EachKeyLeadsWhereTheMainMenuSays)
{
    for (const loop_case& c : loop_cases) {
        EXPECT_EQ(run_recorded(c.keys), c.quits) << c.name;
        // Stops here on a wrong count, since the loop below indexes command_lines by the expected
        // length.
        ASSERT_EQ(command_lines.size(), c.shown.size()) << c.name;
        for (size_t i = 0; i < c.shown.size(); ++i) {
            if (c.shown[i] == "<identification>")
                EXPECT_EQ(command_lines[i].substr(0, 8), "KELMOVIX") << c.name;
            else
                EXPECT_EQ(command_lines[i], padded_row(c.shown[i])) << c.name << ", wait " << i;
        }
        EXPECT_EQ(scripted_bells(), c.bells) << c.name;
        EXPECT_EQ(scripted_keys_left(), 0u) << c.name;
    }
}

TEST(CommandLoop, TheCursorWaitsBetweenTheBracketsOfEachQuestion)
{
    run_recorded("qnr");
    ASSERT_EQ(cursor_cols.size(), 4u);
    EXPECT_EQ(cursor_cols[0], 78);
    // Columns count from 1 and the text ends in "< >", so the blank is at length minus one: 45
    // characters put the cursor at column 44.
    EXPECT_EQ(cursor_cols[1], static_cast<int>(quit_question.size()) - 1);
    EXPECT_EQ(cursor_cols[3], static_cast<int>(restart_question.size()) - 1);
}

TEST(CommandLoop, IdentificationIsOneReverseLineFor3000msAndSwallowsKeysTypedMeanwhile)
{
    run_recorded("V", "q");
    // Three records: the menu, the delay with the identification, and the menu again.
    ASSERT_EQ(command_lines.size(), 3u);
    const std::string& shown = command_lines[1];
    EXPECT_EQ(shown.substr(0, 8), "KELMOVIX");
    EXPECT_EQ(shown.substr(45, 19), "Edit DATE: 11/22/92");
    EXPECT_EQ(shown.substr(64), std::string(16, ' ')) << "64 characters in all";
    EXPECT_NE(shown.find("1992"), std::string::npos);
    EXPECT_EQ(scripted_delays(), std::vector<int>{3000});
    EXPECT_EQ(command_lines[2], padded_row(menu)) << "the q typed during the wait did not ask to quit";
}

TEST(CommandLoop, QuitLeavesABlankScreenWithTheCursorHome)
{
    EXPECT_TRUE(run_program("xqy"));
    for (int row = 1; row <= 25; ++row) {
        EXPECT_EQ(row_text(row), std::string(80, ' ')) << row;
        for (int col = 1; col <= 80; ++col)
            ASSERT_EQ(attr_at(col, row), 7);
    }
    EXPECT_EQ(screen_col(), 1);
    EXPECT_EQ(screen_row(), 1);
}

TEST(CommandLoop, RestartsLeaveNothingBehind)
{
    std::string keys;
    // Each pair asks to restart and confirms it, so a key lost or left over in any round would put
    // the later pairs out of step.
    for (int i = 0; i < 200; ++i)
        keys += "ry";
    EXPECT_TRUE(run_program(keys + "qy"));
}

} // namespace
