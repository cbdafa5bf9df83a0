// What a child may cost: its own children end with it, its time limit holds on every kernel,
// its output is bounded, no more of them run than the CPUs allow, and an interrupt ends them all.
#include "process/children.h"
#include "process/interrupts.h"
#include "process/process.h"
#include "scratch_dir.h"
#include "support/files.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sched.h>
#include <sstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

using clock_type = std::chrono::steady_clock;

double seconds_since(clock_type::time_point start)
{
    return std::chrono::duration<double>(clock_type::now() - start).count();
}

// A process that has not ended; a zombie has.
bool is_running(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    std::size_t paren = text.rfind(')');
    return paren != std::string::npos && paren + 2 < text.size() && text[paren + 2] != 'Z' &&
        text[paren + 2] != 'X';
}

// Waits a little for a process killed a moment ago.
bool ends_soon(pid_t pid)
{
    for (int i = 0; i < 200 && is_running(pid); i++)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return !is_running(pid);
}

pid_t pid_in(const fs::path& file)
{
    pid_t pid = 0;
    std::ifstream(file) >> pid;
    return pid;
}

using ChildProcess = scratch_dir;

struct family_case {
    const char* label;
    const char* parent_after_fork; // what the child does once it has started its own child
    double time_limit_s;
    bool timed_out;
};

TEST_F(ChildProcess, ItsOwnChildrenEndWithIt)
{
    const family_case cases[] = {
        {"normal end", "exit 0", 10.0, false},
        {"failure", "exit 3", 10.0, false},
        {"time-out", "sleep 30", 0.3, true},
    };
    for (const family_case& c : cases) {
        SCOPED_TRACE(c.label);
        fs::path pid_file = dir / "grandchild";
        fs::remove(pid_file);
        std::string parent =
            script("forks", "sleep 60 & echo $! > '" + pid_file.string() + "'\n" + c.parent_after_fork);
        process_result r =
            process_run({parent}, (dir / "out").string(), (dir / "err").string(), c.time_limit_s);
        EXPECT_EQ(r.timed_out, c.timed_out) << r.error;
        pid_t grandchild = pid_in(pid_file);
        ASSERT_GT(grandchild, 0);
        EXPECT_TRUE(ends_soon(grandchild)) << "the child's own child " << grandchild << " still runs";
    }
}

// Older kernels and seccomp filters refuse pidfd_open: the limit must hold all the same, and a
// quick child must not wait for it.
TEST_F(ChildProcess, TheTimeLimitHoldsWithoutPidfd)
{
    process_pretend_no_pidfd(true);
    auto start = clock_type::now();
    process_result slow = process_run({"sleep", "5"}, (dir / "out").string(), (dir / "err").string(), 0.3);
    double slow_s = seconds_since(start);
    start = clock_type::now();
    process_result quick = process_run({"true"}, (dir / "out").string(), (dir / "err").string(), 10);
    double quick_s = seconds_since(start);
    process_pretend_no_pidfd(false);

    EXPECT_TRUE(slow.timed_out);
    EXPECT_EQ(slow.error, "sleep took longer than 0.3 s and was stopped");
    EXPECT_LT(slow_s, 2.0);
    EXPECT_EQ(quick.error, "");
    EXPECT_LT(quick_s, 1.0);
}

TEST_F(ChildProcess, OutputPastTheLimitStopsTheChildAndIsNotRead)
{
    fs::path out = dir / "out";
    // far past the limit: without one this would fill the disk
    process_result r =
        process_run({"head", "-c", "4G", "/dev/zero"}, out.string(), (dir / "err").string(), 30);
    EXPECT_EQ(r.error, "head wrote more than 16 MiB and was stopped");
    EXPECT_LE(fs::file_size(out), process_output_limit + 1);

    const std::pair<std::size_t, bool> sizes[] = {
        {process_output_limit, true}, {process_output_limit + 1, false}};
    for (auto [size, readable] : sizes) {
        SCOPED_TRACE(size);
        fs::resize_file(out, size);
        std::string error;
        std::string text = process_read_bounded(out.string(), error);
        EXPECT_EQ(error.empty(), readable) << error;
        EXPECT_EQ(text.size(), readable ? size : 0u);
        if (!readable) {
            EXPECT_EQ(error, "it holds more than 16 MiB");
        }
    }
}

TEST_F(ChildProcess, NoMoreRunAtOnceThanTheCpusThisProcessMayUse)
{
    cpu_set_t all, one;
    ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
    CPU_ZERO(&one);
    for (int cpu = 0; cpu < CPU_SETSIZE; cpu++)
        if (CPU_ISSET(cpu, &all)) {
            CPU_SET(cpu, &one);
            break;
        }
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    EXPECT_EQ(process_usable_cpus(), 1u);

    // each child notes its start and its end; with one CPU they never overlap
    fs::path log = dir / "log";
    std::string child =
        script("child", "echo + >> '" + log.string() + "'; sleep 0.1; echo - >> '" + log.string() + "'");
    std::vector<std::thread> workers;
    for (int i = 0; i < 4; i++)
        workers.emplace_back([&, i] {
            std::string out = (dir / ("out" + std::to_string(i))).string();
            process_run({child}, out, out, 10);
        });
    for (std::thread& w : workers)
        w.join();
    sched_setaffinity(0, sizeof all, &all);

    runs_logged runs = runs_in_log(log.string());
    EXPECT_EQ(runs.started, 4);
    EXPECT_EQ(runs.most_at_once, 1);
}

struct interrupt_case {
    const char* label;
    int signal;
    int status;
};

// In a child process of the test: a run of a program that has started a child of its own, a
// file being written, and then the signal.
[[noreturn]] void interrupted_run(const fs::path& dir, int signal)
{
    setenv("TMPDIR", (dir / "tmp").c_str(), 1);
    process_interrupt_guard guard;
    std::string partial = (dir / "partial").string();
    std::ofstream(partial) << "half a row";
    process_interrupt_remove_file(partial);
    std::string error;
    std::string run_dir = process_private_dir("test", error);
    std::string pids = (dir / "pids").string();
    std::ofstream(run_dir + "/deck") << "deck";
    std::thread signaller([&] {
        while (!fs::exists(pids))
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        kill(getpid(), signal);
    });
    process_run(
        {"sh", "-c",
            "sleep 60 & echo $$ $! > '" + pids + ".new'; mv '" + pids + ".new' '" + pids + "'; sleep 60"},
        run_dir + "/out", run_dir + "/err", 60);
    std::_Exit(99);
}

TEST_F(ChildProcess, AnInterruptEndsEveryChildAndRemovesTheTemporaryFiles)
{
    // forked as it is, so that the child writes in this test's directory
    GTEST_FLAG_SET(death_test_style, "fast");
    const interrupt_case cases[] = {
        {"SIGINT", SIGINT, 130},
        {"SIGTERM", SIGTERM, 143},
        {"SIGHUP", SIGHUP, 129},
    };
    for (const interrupt_case& c : cases) {
        SCOPED_TRACE(c.label);
        fs::remove_all(dir / "tmp");
        fs::create_directory(dir / "tmp");
        fs::remove(dir / "pids");
        EXPECT_EXIT(interrupted_run(dir, c.signal), ::testing::ExitedWithCode(c.status), "");
        EXPECT_TRUE(fs::is_empty(dir / "tmp")) << "the run's temporary directory is left";
        EXPECT_FALSE(fs::exists(dir / "partial"));
        std::ifstream in(dir / "pids");
        pid_t child = 0, grandchild = 0;
        in >> child >> grandchild;
        ASSERT_GT(grandchild, 0);
        EXPECT_TRUE(ends_soon(child)) << child;
        EXPECT_TRUE(ends_soon(grandchild)) << grandchild;
    }
}

} // namespace
