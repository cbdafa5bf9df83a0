/*
 * Saves the form through the menu and compares the file with the terminal's rows, then tries a
 * target that cannot take the data. save_to returns right after Enter, so each test waits for its
 * own outcome: the menu or the notice.
 */
#include "support/files.h"
#include "support/terminal_fixture.h"

#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>

namespace {

class SaveEndToEnd : public terminal_test { };

// Starts a save from the main menu and gives it `name`.
void save_to(tmux_session& s, const std::string& name)
{
    // A failed ASSERT leaves only this function, so callers wrap it in ASSERT_NO_FATAL_FAILURE to
    // stop as well.
    ASSERT_TRUE(s.wait_for_text(25, "SELECT:"));
    s.send_keys("D");
    ASSERT_TRUE(s.wait_for_text(25, "SAVE TO <DR:FILENAME.EXT>: "));
    s.send_text(name);
    s.send_keys("Enter");
}

TEST_F(SaveEndToEnd, SavedFileHoldsTheRowsTheTerminalShows)
{
    const std::string name = dir + "/form.txt";
    {
        tmux_session s(kelmovix_binary());
        ASSERT_NO_FATAL_FAILURE(save_to(s, name));
        // The menu comes back only once the save has returned.
        ASSERT_TRUE(s.wait_for_text(25, "SELECT:")) << s.last().row_text(25);

        const std::string file = read_file(name);
        ASSERT_EQ(file.size(), 24u * 82u);
        for (int row = 1; row <= 24; ++row)
            EXPECT_EQ(file.substr((row - 1) * 82, 82), s.last().row_text(row) + "\r\n") << "row " << row;
    }
}

TEST_F(SaveEndToEnd, PipeWithoutAReaderGivesTheNoticeAndTheMenuComesBack)
{
    const std::string pipe = dir + "/pipe";
    // A plain open of a FIFO for writing blocks until a reader comes; the test wants a notice
    // instead of a program that hangs.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    {
        tmux_session s(kelmovix_binary());
        ASSERT_NO_FATAL_FAILURE(save_to(s, pipe));
        ASSERT_TRUE(s.wait_for_text(25, "!! CANNOT SAVE TO: " + pipe)) << s.last().row_text(25);
        EXPECT_TRUE(s.wait_for_text(25, "SELECT:")) << s.last().row_text(25);
    }
}

} // namespace
