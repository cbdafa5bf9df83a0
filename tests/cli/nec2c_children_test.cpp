// The real binary and its nec2c children: an interrupt ends them all and leaves no temporary
// file, one CPU runs one at a time, and a kept-deck directory another user could plant names in
// is refused before the first run.
#include "support/files.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

extern char** environ;

namespace {

const std::string header =
    "location,field,field_at,freq_mhz,height,height_unit,distance,distance_unit,efficiency\n";
const std::string quarter_wave_row = "a,1000,km,1.0,0.25,wl,1,km,0.5\n";

bool is_running(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    std::size_t paren = text.rfind(')');
    return paren != std::string::npos && paren + 2 < text.size() && text[paren + 2] != 'Z';
}

bool ends_soon(pid_t pid)
{
    for (int i = 0; i < 200 && is_running(pid); i++)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return !is_running(pid);
}

// A test's directory: TMPDIR for the program, a fake nec2c first on PATH, the input.
class Nec2cChildren : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = make_temp_dir();
        for (const char* sub : {"tmp", "bin", "pids"})
            fs::create_directory(dir + "/" + sub);
    }
    void TearDown() override
    {
        // the fakes a SIGKILL left behind
        for (pid_t pid : recorded_pids())
            kill(pid, SIGKILL);
        remove_dir(dir);
    }

    void fake_nec2c(const std::string& body)
    {
        std::string path = dir + "/bin/nec2c";
        std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
        chmod(path.c_str(), 0755);
    }

    // A nec2c that outlasts the test, with a child of its own, each noting its process id.
    void hung_nec2c(const std::string& seconds = "300")
    {
        fake_nec2c("sleep " + seconds + " & touch '" + dir + "/pids/'$!\ntouch '" + dir +
            "/pids/'$$\nexec sleep " + seconds);
    }

    std::vector<pid_t> recorded_pids()
    {
        std::vector<pid_t> pids;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(dir + "/pids", ec)) {
            pid_t pid = std::atoi(entry.path().filename().c_str());
            // never 0 or -1, which would signal the test itself or every process
            if (pid > 1)
                pids.push_back(pid);
        }
        return pids;
    }

    // Starts the binary with `args`, the input on its stdin, in the background, run by
    // `wrapper` when one is given.
    pid_t start(const std::string& args, const std::string& input, const std::string& wrapper = "")
    {
        std::ofstream(dir + "/in.csv") << input;
        std::string command = "exec env TMPDIR='" + dir + "/tmp' PATH='" + dir + "/bin':\"$PATH\" " +
            wrapper + " '" + std::getenv("KELMOVIX_BINARY") + "' " + args + " <'" + dir + "/in.csv' >'" +
            dir + "/out' 2>'" + dir + "/err'";
        const char* argv[] = {"sh", "-c", command.c_str(), nullptr};
        pid_t pid = 0;
        if (posix_spawnp(&pid, "sh", nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
            ADD_FAILURE() << "sh cannot be started";
        return pid;
    }

    // The exit status, -1 when it did not exit.
    static int status_of(pid_t pid)
    {
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    void wait_for_runs(std::size_t count)
    {
        for (int i = 0; i < 1000 && recorded_pids().size() < count; i++)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_GE(recorded_pids().size(), count) << "no nec2c started";
    }

    std::vector<fs::path> left_in_tmp()
    {
        return {fs::directory_iterator(dir + "/tmp"), fs::directory_iterator{}};
    }

    std::string dir;
};

struct interrupt_case {
    const char* label;
    std::string args;
    int signal;
    int status;
    int runs = 2; // started before the signal is sent
};

TEST_F(Nec2cChildren, AnInterruptEndsEveryChildAndLeavesNoTemporaryFile)
{
    const interrupt_case cases[] = {
        {"batch, SIGINT", "batch --mom", SIGINT, 130},
        {"batch, SIGTERM", "batch --mom", SIGTERM, 143},
        {"batch, SIGHUP", "batch --mom", SIGHUP, 129},
        {"sweep, SIGTERM", "sweep --field 1000@1km --freq 1.0 --distance 1km --efficiency 0.5 --radius 0.05",
            SIGTERM, 143},
        {"estimate, SIGINT",
            "estimate --field 1000@1km --freq 1.0 --height 0.25wl --distance 1km --efficiency 0.5 --mom "
            "--radius 0.05",
            SIGINT, 130, 1},
    };
    hung_nec2c();
    std::string input = header;
    for (int i = 0; i < 40; i++)
        input += quarter_wave_row;
    for (const interrupt_case& c : cases) {
        SCOPED_TRACE(c.label);
        fs::remove_all(dir + "/pids");
        fs::create_directory(dir + "/pids");
        pid_t kelmovix = start(c.args, input);
        ASSERT_GT(kelmovix, 1);
        wait_for_runs(c.runs);
        kill(kelmovix, c.signal);
        EXPECT_EQ(status_of(kelmovix), c.status);
        for (pid_t pid : recorded_pids())
            EXPECT_TRUE(ends_soon(pid)) << "nec2c or its child " << pid << " still runs";
        EXPECT_TRUE(left_in_tmp().empty()) << left_in_tmp().front();
    }
}

// SIGKILL cannot be caught: each nec2c ends with the program all the same, what is left is one
// directory, plainly this program's and named for its process, and the next run removes it.
TEST_F(Nec2cChildren, AfterSigkillNoNec2cRunsOnAndTheNextRunRemovesWhatIsLeft)
{
    fake_nec2c("touch '" + dir + "/pids/'$$\nexec sleep 300");
    std::string input = header;
    for (int i = 0; i < 40; i++)
        input += quarter_wave_row;
    pid_t kelmovix = start("batch --mom", input);
    ASSERT_GT(kelmovix, 1);
    wait_for_runs(2);
    kill(kelmovix, SIGKILL);
    status_of(kelmovix);
    for (pid_t pid : recorded_pids())
        EXPECT_TRUE(ends_soon(pid)) << "nec2c " << pid << " outlived the program";
    std::vector<fs::path> left = left_in_tmp();
    std::string names;
    for (const fs::path& path : left)
        names += " " + path.filename().string();
    ASSERT_EQ(left.size(), 1u) << "left:" << names;
    EXPECT_EQ(left[0].filename().string().rfind("kelmovix-" + std::to_string(kelmovix) + "-", 0), 0u) << left[0];

    fake_nec2c("exit 1");
    EXPECT_EQ(status_of(start("batch --mom", header + quarter_wave_row)), 1);
    EXPECT_TRUE(left_in_tmp().empty()) << left_in_tmp().front();
}

// A reader that stops reading, as head does, ends the run as it ends any filter: quietly, with
// 141, and it ends every nec2c and leaves no temporary file.
TEST_F(Nec2cChildren, AReaderThatGoesAwayEndsTheRunQuietly)
{
    const struct {
        const char* label;
        std::string args;
        std::string reader;
    } cases[] = {
        {"batch, as it goes", "batch --mom", "head -c 10"},
        {"sweep, at the end", "sweep --field 1000@1km --freq 1.0 --distance 1km --efficiency 0.5 --radius 0.05",
            "true"},
    };
    fake_nec2c("touch '" + dir + "/pids/'$$\nsleep 0.1\nexit 1");
    std::string input = header;
    for (int i = 0; i < 2000; i++)
        input += quarter_wave_row;
    std::ofstream(dir + "/in.csv") << input;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        std::string command = "env TMPDIR='" + dir + "/tmp' PATH='" + dir + "/bin':\"$PATH\" '" +
            std::getenv("KELMOVIX_BINARY") + "' " + c.args + " <'" + dir + "/in.csv' 2>'" + dir + "/err' | " +
            c.reader + " >/dev/null; exit ${PIPESTATUS[0]}";
        const char* argv[] = {"bash", "-c", command.c_str(), nullptr};
        pid_t shell = 0;
        ASSERT_EQ(posix_spawnp(&shell, "bash", nullptr, nullptr, const_cast<char**>(argv), environ), 0);
        EXPECT_EQ(status_of(shell), 141);
        EXPECT_EQ(read_file(dir + "/err"), "");
        for (pid_t pid : recorded_pids())
            EXPECT_TRUE(ends_soon(pid)) << "nec2c " << pid << " outlived the program";
        EXPECT_TRUE(left_in_tmp().empty()) << left_in_tmp().front();
    }
}

TEST_F(Nec2cChildren, OneUsableCpuRunsOneNec2cAtATime)
{
    if (std::system("taskset -c 0 true 2>/dev/null") != 0)
        GTEST_SKIP() << "no taskset here";
    std::string log = dir + "/log";
    // the real nec2c, with each run's start and end noted around it
    fake_nec2c("echo + >> '" + log + "'\nPATH=${PATH#*:} nec2c \"$@\"\nstatus=$?\necho - >> '" + log +
        "'\nexit $status");
    // three chunks of the rows that share one nec2c process
    std::string input = header;
    for (int i = 0; i < 48; i++)
        input += quarter_wave_row;
    EXPECT_EQ(status_of(start("batch --mom --radius 0.05", input, "taskset -c 0")), 0);
    runs_logged runs = runs_in_log(log);
    EXPECT_EQ(runs.started, 3) << "16 rows to a process";
    EXPECT_EQ(runs.most_at_once, 1);
}

std::string first_line(const std::string& text)
{
    return text.substr(0, text.find('\n'));
}

// Run as root beside a directory another user controls, no kept deck goes where that user chose.
TEST_F(Nec2cChildren, KeptDecksGoNowhereAnotherUserChose)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "another user's directory needs root to arrange";
    const uid_t other = 65534;
    const std::string estimate = "estimate --field 1000@1km --freq 1.0 --height 0.25wl --distance 1km "
                                 "--efficiency 0.5 --mom --radius 0.05 --keep-deck ";

    std::string theirs = dir + "/theirs";
    fs::create_directory(theirs);
    ASSERT_EQ(chown(theirs.c_str(), other, other), 0);
    EXPECT_EQ(status_of(start(estimate + theirs, "")), 2);
    EXPECT_EQ(first_line(read_file(dir + "/err")),
        "kelmovix: --keep-deck " + theirs +
            " belongs to another user (uid 65534): give a directory of your own");

    // sticky and open to all, as /tmp is: taken, but the link planted in it is left alone
    std::string shared = dir + "/shared";
    std::string precious = dir + "/precious";
    fs::create_directory(shared);
    chmod(shared.c_str(), 01777);
    ASSERT_EQ(chown(shared.c_str(), other, other), 0);
    std::ofstream(precious) << "root's own";
    fs::create_symlink(precious, shared + "/structure-grounded.nec");
    EXPECT_EQ(status_of(start(estimate + shared, "")), 1);
    EXPECT_EQ(read_file(precious), "root's own");
    EXPECT_EQ(first_line(read_file(dir + "/err")),
        "kelmovix: moment method: grounded run: cannot keep structure-grounded.nec in " + shared +
            ": it is a symbolic link, left as it is");
    EXPECT_TRUE(fs::exists(shared + "/structure-insulated.nec")) << "the other decks are kept";
}

} // namespace
