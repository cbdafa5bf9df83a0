// The terminal going away without a SIGHUP reaching the program (a dropped link, with
// the signal blocked): its reads fail, and it must end rather than spin.
#include "support/tmux_session.h"

#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// Reads what the program sends until `text` has been seen, for at most 10 seconds.
bool read_until(int master, const std::string& text)
{
    std::string seen;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd p{master, POLLIN, 0};
        if (poll(&p, 1, 100) <= 0)
            continue;
        char chunk[4096];
        ssize_t got = read(master, chunk, sizeof chunk);
        if (got <= 0)
            return false;
        seen.append(chunk, static_cast<size_t>(got));
        if (seen.find(text) != std::string::npos)
            return true;
    }
    return false;
}

TEST(TerminalGone, ReadsThatFailEndTheProgram)
{
    winsize size{25, 80, 0, 0};
    int master = -1;
    pid_t pid = forkpty(&master, nullptr, nullptr, &size);
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        sigset_t hangup;
        sigemptyset(&hangup);
        sigaddset(&hangup, SIGHUP);
        sigprocmask(SIG_BLOCK, &hangup, nullptr);
        setenv("TERM", "xterm", 1);
        std::string binary = kelmovix_binary();
        execl(binary.c_str(), binary.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    ASSERT_TRUE(read_until(master, "<Q>uit"));
    close(master);

    int status = 0;
    pid_t ended = 0;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while ((ended = waitpid(pid, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (ended == 0)
        kill(pid, SIGKILL);
    ASSERT_EQ(ended, pid) << "the program is still running after its terminal went away";
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
}

} // namespace
