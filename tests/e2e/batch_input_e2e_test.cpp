// The batch on input that comes slowly: rows typed at a terminal end at the first Ctrl-D,
// and each row from a slow pipe is written before the next one comes.
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <string>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace {

const char header[] = "field,field_at,freq_mhz,height,height_unit,distance,distance_unit,efficiency\n";
const char row[] = "1000,km,1.0,0.25,wl,1,km,0.5\n";

std::string binary()
{
    const char* path = std::getenv("KELMOVIX_BINARY");
    return path ? path : "";
}

// What `fd` gives within `ms` milliseconds, until it holds `text` or ends.
std::string read_until(int fd, const std::string& text, int ms)
{
    std::string seen;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (seen.find(text) == std::string::npos) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd wait{.fd = fd, .events = POLLIN, .revents = 0};
        if (left.count() <= 0 || poll(&wait, 1, static_cast<int>(left.count())) <= 0)
            break;
        char buffer[4096];
        ssize_t got = read(fd, buffer, sizeof buffer);
        if (got <= 0)
            break;
        seen.append(buffer, static_cast<std::size_t>(got));
    }
    return seen;
}

// The exit status within `seconds`, or -1 (and the child killed) when it has not ended.
int exit_status(pid_t pid, int seconds)
{
    int status = 0;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(BatchInput, RowsTypedAtATerminalEndAtTheFirstCtrlD)
{
    int master = -1;
    winsize size{25, 80, 0, 0};
    pid_t pid = forkpty(&master, nullptr, nullptr, &size);
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        std::string path = binary();
        execl(path.c_str(), path.c_str(), "batch", static_cast<char*>(nullptr));
        _exit(127);
    }
    ASSERT_EQ(write(master, header, sizeof header - 1), static_cast<ssize_t>(sizeof header - 1));
    ASSERT_EQ(write(master, row, sizeof row - 1), static_cast<ssize_t>(sizeof row - 1));
    // The row's output comes back before the end of input: the terminal echoes the typed
    // row first, so wait for a result cell.
    std::string shown = read_until(master, "37.2588", 10000);
    EXPECT_NE(shown.find("37.2588"), std::string::npos) << "the typed row's result was held back: " << shown;
    char end_of_file = 0x04;
    ASSERT_EQ(write(master, &end_of_file, 1), 1);
    int status = exit_status(pid, 5);
    close(master);
    EXPECT_EQ(status, 0) << "one Ctrl-D at the start of a line ends the input";
}

TEST(BatchInput, EachRowFromASlowPipeIsWrittenBeforeTheNextComes)
{
    int in[2], out[2];
    ASSERT_EQ(pipe(in), 0);
    ASSERT_EQ(pipe(out), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        dup2(in[0], STDIN_FILENO);
        dup2(out[1], STDOUT_FILENO);
        close(in[1]);
        close(out[0]);
        std::string path = binary();
        execl(path.c_str(), path.c_str(), "batch", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(in[0]);
    close(out[1]);
    ASSERT_EQ(write(in[1], header, sizeof header - 1), static_cast<ssize_t>(sizeof header - 1));
    EXPECT_NE(read_until(out[0], ",error\r\n", 10000).find(",error\r\n"), std::string::npos)
        << "the header was held back";
    for (int i = 1; i <= 3; ++i) {
        ASSERT_EQ(write(in[1], row, sizeof row - 1), static_cast<ssize_t>(sizeof row - 1));
        std::string line = read_until(out[0], "\r\n", 10000);
        EXPECT_NE(line.find("37.25881162263451"), std::string::npos)
            << "row " << i << " was held back: " << line;
    }
    close(in[1]);
    EXPECT_EQ(exit_status(pid, 5), 0);
    close(out[0]);
}

} // namespace
