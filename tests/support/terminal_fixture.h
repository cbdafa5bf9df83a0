// A test of the real program in tmux, with a directory of its own for what the
// program and its shell leave (see program_in_shell).
#pragma once

#include "support/files.h"
#include "support/tmux_session.h"

#include <gtest/gtest.h>
#include <string>

class terminal_test : public testing::Test {
protected:
    void SetUp() override
    {
        if (!tmux_available())
            GTEST_SKIP() << "tmux is not installed";
        dir = make_temp_dir();
    }
    void TearDown() override
    {
        if (!dir.empty())
            remove_dir(dir);
    }
    // The program's exit status once it has ended.
    std::string exit_status() { return wait_for_file(dir + "/status"); }
    // Whether the terminal modes after the program are those before it.
    bool modes_restored()
    {
        std::string before = wait_for_file(dir + "/stty_before");
        return !before.empty() && before == wait_for_file(dir + "/stty_after");
    }
    std::string dir;
};
