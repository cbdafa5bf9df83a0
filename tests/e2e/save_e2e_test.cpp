#include "support/files.h"
#include "support/tmux_session.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string>
#include <sys/stat.h>

namespace {

TEST(SaveEndToEnd, SavedFileHoldsTheRowsTheTerminalShows)
{
    if (!tmux_available())
        GTEST_SKIP() << "tmux is not installed";
    char dir[] = "/tmp/kxeXXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string name = std::string(dir) + "/form.txt";
    {
        tmux_session s(kelmovix_binary());
        ASSERT_TRUE(s.wait_for_text(25, "SELECT:"));
        s.send_keys("D");
        ASSERT_TRUE(s.wait_for_text(25, "SAVE TO <DR:FILENAME.EXT>: "));
        s.send_text(name);
        s.send_keys("Enter");
        // The menu comes back only once the save has returned.
        ASSERT_TRUE(s.wait_for_text(25, "SELECT:")) << s.last().row_text(25);

        const std::string file = read_file(name);
        ASSERT_EQ(file.size(), 24u * 82u);
        for (int row = 1; row <= 24; ++row)
            EXPECT_EQ(file.substr((row - 1) * 82, 82), s.last().row_text(row) + "\r\n") << "row " << row;
    }
    std::filesystem::remove_all(dir);
}

TEST(SaveEndToEnd, PipeWithoutAReaderGivesTheNoticeAndTheMenuComesBack)
{
    if (!tmux_available())
        GTEST_SKIP() << "tmux is not installed";
    char dir[] = "/tmp/kxeXXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string pipe = std::string(dir) + "/pipe";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    {
        tmux_session s(kelmovix_binary());
        ASSERT_TRUE(s.wait_for_text(25, "SELECT:"));
        s.send_keys("D");
        ASSERT_TRUE(s.wait_for_text(25, "SAVE TO <DR:FILENAME.EXT>: "));
        s.send_text(pipe);
        s.send_keys("Enter");
        ASSERT_TRUE(s.wait_for_text(25, "!! CANNOT SAVE TO: " + pipe)) << s.last().row_text(25);
        EXPECT_TRUE(s.wait_for_text(25, "SELECT:")) << s.last().row_text(25);
    }
    std::filesystem::remove_all(dir);
}

} // namespace
