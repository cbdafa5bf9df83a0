// The program in a pseudo-terminal of the test's own, where the test sees every byte
// it sends and the terminal's modes after it: the terminal going away, and signals.
#include "support/files.h"
#include "support/tmux_session.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <utmp.h>

namespace {

// Everything the program sends for at most `ms` milliseconds, up to the moment `text`
// (when given) has been seen or the terminal closes.
std::string read_from(int master, int ms, const std::string& text = "")
{
    std::string seen;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd p{master, POLLIN, 0};
        if (poll(&p, 1, 20) <= 0)
            continue;
        char chunk[4096];
        ssize_t got = read(master, chunk, sizeof chunk);
        if (got <= 0)
            break;
        seen.append(chunk, static_cast<size_t>(got));
        if (!text.empty() && seen.find(text) != std::string::npos)
            break;
    }
    return seen;
}

bool read_until(int master, const std::string& text)
{
    return read_from(master, 10000, text).find(text) != std::string::npos;
}

// The program under TERM=xterm on a new pseudo-terminal, whose modes before it are kept.
struct pty_program {
    int master = -1;
    pid_t pid = -1;
    termios before{};

    explicit pty_program(rlim_t file_size_limit = RLIM_INFINITY)
    {
        winsize size{25, 80, 0, 0};
        int slave = -1;
        if (openpty(&master, &slave, nullptr, nullptr, &size) != 0)
            return;
        tcgetattr(slave, &before);
        pid = fork();
        if (pid == 0) {
            close(master);
            login_tty(slave);
            rlimit limit{file_size_limit, file_size_limit};
            setrlimit(RLIMIT_FSIZE, &limit);
            setenv("TERM", "xterm", 1);
            std::string binary = kelmovix_binary();
            execl(binary.c_str(), binary.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(slave);
    }
    ~pty_program()
    {
        if (pid > 0 && waitpid(pid, nullptr, WNOHANG) == 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        close(master);
    }
    void type(const std::string& keys)
    {
        ASSERT_EQ(write(master, keys.data(), keys.size()), ssize_t(keys.size()));
    }
    // The wait status once the program has ended, or -1 if it runs on after 10 seconds.
    int status()
    {
        int status = 0;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            if (waitpid(pid, &status, WNOHANG) == pid) {
                pid = -1;
                return status;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return -1;
    }
    bool modes_restored()
    {
        termios after{};
        tcgetattr(master, &after);
        return after.c_iflag == before.c_iflag && after.c_oflag == before.c_oflag &&
            after.c_lflag == before.c_lflag && after.c_cflag == before.c_cflag;
    }
};

const std::string xterm_rmcup = "\x1b[?1049l";
const std::string xterm_rmkx = "\x1b[?1l\x1b>";

struct fatal_signal {
    const char* name;
    int number;
};

// Signals nobody here expects, and crashes: each must give the terminal back, keypad
// mode and alternate screen left, before the program dies of it.
const fatal_signal fatal_signals[] = {
    {"SIGUSR1", SIGUSR1},
    {"SIGUSR2", SIGUSR2},
    {"SIGALRM", SIGALRM},
    {"SIGVTALRM", SIGVTALRM},
    {"SIGPROF", SIGPROF},
    {"SIGXCPU", SIGXCPU},
    {"SIGPOLL", SIGPOLL},
    {"SIGPWR", SIGPWR},
    {"SIGRTMIN", 0},
    {"SIGQUIT", SIGQUIT},
    {"SIGSEGV", SIGSEGV},
    {"SIGABRT", SIGABRT},
};

class FatalSignals : public testing::TestWithParam<fatal_signal> { };

TEST_P(FatalSignals, GiveTheTerminalBackAndEndTheProgramByTheSignal)
{
    int number = GetParam().number != 0 ? GetParam().number : SIGRTMIN;
    pty_program program;
    ASSERT_GT(program.pid, 0);
    ASSERT_TRUE(read_until(program.master, "<Q>uit"));
    kill(program.pid, number);
    std::string sent = read_from(program.master, 10000);
    int status = program.status();
    ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
    EXPECT_EQ(WTERMSIG(status), number);
    EXPECT_NE(sent.find(xterm_rmcup), std::string::npos) << "the normal screen is back";
    EXPECT_NE(sent.find(xterm_rmkx), std::string::npos) << "keypad mode is left";
    EXPECT_TRUE(program.modes_restored());
}

INSTANTIATE_TEST_SUITE_P(Cases, FatalSignals, testing::ValuesIn(fatal_signals),
    [](const auto& info) { return std::string(info.param.name); });

TEST(IgnoredSignals, SigpipeAndSigxfszLeaveTheProgramRunning)
{
    pty_program program;
    ASSERT_GT(program.pid, 0);
    ASSERT_TRUE(read_until(program.master, "<Q>uit"));
    kill(program.pid, SIGPIPE);
    kill(program.pid, SIGXFSZ);
    program.type("V");
    EXPECT_TRUE(read_until(program.master, "Edit DATE")) << "the program answers keys after the signals";
}

// Past the file size limit a write fails with EFBIG instead of killing the program,
// and the save says that it failed.
TEST(IgnoredSignals, ASaveBeyondTheFileSizeLimitIsReportedAndTheProgramGoesOn)
{
    std::string dir = make_temp_dir();
    pty_program program(100);
    ASSERT_GT(program.pid, 0);
    ASSERT_TRUE(read_until(program.master, "<Q>uit"));
    program.type("D");
    ASSERT_TRUE(read_until(program.master, "SAVE TO"));
    program.type(dir + "/form\r");
    EXPECT_TRUE(read_until(program.master, "ERROR !!"));
    ASSERT_TRUE(read_until(program.master, "<Q>uit"));
    program.type("V");
    EXPECT_TRUE(read_until(program.master, "Edit DATE")) << "the program goes on after the failed save";
    remove_dir(dir);
}

// Keys typed while the terminal is too small are discarded, and ring the bell once
// each time the notice shows.
TEST(SmallTerminal, KeysTypedWhileTheNoticeShowsRingTheBellOnce)
{
    pty_program program;
    ASSERT_GT(program.pid, 0);
    ASSERT_TRUE(read_until(program.master, "<Q>uit"));
    for (int time = 1; time <= 2; ++time) {
        SCOPED_TRACE(time);
        winsize small{20, 60, 0, 0};
        ioctl(program.master, TIOCSWINSZ, &small);
        ASSERT_TRUE(read_until(program.master, "at least 80"));
        program.type("Aqy");
        program.type("\x1b[A");
        std::string sent = read_from(program.master, 500);
        EXPECT_EQ(std::count(sent.begin(), sent.end(), '\a'), 1) << sent;
        winsize large{25, 80, 0, 0};
        ioctl(program.master, TIOCSWINSZ, &large);
        ASSERT_TRUE(read_until(program.master, "<Q>uit"));
    }
    program.type("V");
    EXPECT_TRUE(read_until(program.master, "Edit DATE")) << "keys act again once the form shows";
}

// A FIFO whose reader never reads, its buffer already full: every write of a save
// to it has to wait, and SIGTERM must still end the program and give the terminal back.
TEST(EndSignals, SigtermEndsTheProgramWhileASaveWaitsForTheReader)
{
    std::string dir = make_temp_dir();
    std::string fifo = dir + "/fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    int filler = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    ASSERT_GE(filler, 0);
    const std::string block(4096, 'x');
    while (write(filler, block.data(), block.size()) > 0) { }
    close(filler);

    pty_program program;
    ASSERT_GT(program.pid, 0);
    ASSERT_TRUE(read_until(program.master, "<Q>uit"));
    program.type("D");
    ASSERT_TRUE(read_until(program.master, "SAVE TO"));
    program.type(fifo + "\r");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    kill(program.pid, SIGTERM);
    int status = program.status();
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << "status " << status;
    EXPECT_TRUE(program.modes_restored());
    close(reader);
    remove_dir(dir);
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
