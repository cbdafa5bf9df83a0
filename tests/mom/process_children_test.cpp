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
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sched.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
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
        if (signal != SIGPIPE) {
            kill(getpid(), signal);
            return;
        }
        // As the kernel sends it: to the thread that wrote to a pipe whose reader has gone.
        int ends[2];
        if (pipe(ends) == 0 && close(ends[0]) == 0 && write(ends[1], "row\n", 4) < 0)
            std::fprintf(stderr, "the write failed, and the program went on\n");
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
        {"a closed pipe", SIGPIPE, 141},
    };
    for (const interrupt_case& c : cases) {
        SCOPED_TRACE(c.label);
        fs::remove_all(dir / "tmp");
        fs::create_directory(dir / "tmp");
        fs::remove(dir / "pids");
        // quietly: a message would only go to a reader that has gone, or clutter a terminal
        EXPECT_EXIT(interrupted_run(dir, c.signal), ::testing::ExitedWithCode(c.status), "^$");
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

// The child starts as a shell would start it: a found file that does not run is skipped for a
// later one on PATH, no file of this program is open in it, and signals this program ignores
// are not ignored by it.
TEST_F(ChildProcess, StartsAsAShellWould)
{
    fs::create_directories(dir / "first");
    fs::create_directories(dir / "second");
    std::ofstream(dir / "first" / "tool") << "#!/bin/sh\necho first\n";
    fs::permissions(dir / "first" / "tool", fs::perms::owner_read | fs::perms::owner_write);
    std::ofstream(dir / "second" / "tool") << "#!/bin/sh\necho second\n";
    fs::permissions(dir / "second" / "tool", fs::perms::owner_all);
    std::string out = (dir / "out").string(), err = (dir / "err").string();
    std::string path = std::getenv("PATH");

    setenv("PATH", ((dir / "first").string() + ":" + (dir / "second").string()).c_str(), 1);
    process_result later = process_run({"tool"}, out, err, 10);
    std::string said = process_last_line(out);
    setenv("PATH", (dir / "first").c_str(), 1);
    process_result unrunnable = process_run({"tool"}, out, err, 10);
    setenv("PATH", path.c_str(), 1);
    EXPECT_EQ(later.error, "");
    EXPECT_EQ(said, "second");
    EXPECT_EQ(unrunnable.error, "tool could not be started: Permission denied");
    EXPECT_FALSE(unrunnable.not_found);

    // a file this program opened without O_CLOEXEC, as a library might
    int stray = open("/dev/null", O_RDONLY);
    process_result listed = process_run({"sh", "-c", "ls /proc/$$/fd"}, out, err, 10);
    close(stray);
    EXPECT_EQ(listed.error, "");
    std::ifstream fds(out);
    std::string fd, open_fds;
    while (fds >> fd)
        open_fds += fd + " ";
    EXPECT_EQ(open_fds, "0 1 2 ") << "no file of this program reaches the child";

    void (*previous)(int) = signal(SIGPIPE, SIG_IGN);
    process_result piped = process_run({"sh", "-c", "kill -PIPE $$; exit 0"}, out, err, 10);
    signal(SIGPIPE, previous);
    EXPECT_TRUE(piped.error.find("ended by signal 13") != std::string::npos) << piped.error;
}

// In a child process of the test: a run of a program that notes its process id, killed outright
// by the test.
[[noreturn]] void run_until_killed(const fs::path& dir)
{
    setenv("TMPDIR", (dir / "tmp").c_str(), 1);
    std::string error;
    std::string run_dir = process_private_dir("test", error);
    std::string pid = (dir / "pid").string();
    process_run({"sh", "-c", "echo $$ > '" + pid + ".new'; mv '" + pid + ".new' '" + pid + "'; exec sleep 60"},
        run_dir + "/out", run_dir + "/err", 60);
    std::_Exit(99);
}

// TMPDIR set for the runs of this process while it lives, and a new run directory made in it:
// what the next run of the program does first.
class next_run_in {
public:
    explicit next_run_in(const fs::path& tmp)
    {
        if (const char* set = std::getenv("TMPDIR"))
            previous_ = set;
        setenv("TMPDIR", tmp.c_str(), 1);
        process_scratch_remove();
        std::string error;
        made = process_private_dir("next", error);
    }
    ~next_run_in()
    {
        process_scratch_remove();
        if (previous_)
            setenv("TMPDIR", previous_->c_str(), 1);
        else
            unsetenv("TMPDIR");
    }
    std::string made;

private:
    std::optional<std::string> previous_;
};

// The run's directory, left after SIGKILL, is taken by the next run that makes one.
TEST_F(ChildProcess, AfterSigkillTheChildEndsAndTheNextRunRemovesTheDirectoryLeft)
{
    fs::create_directory(dir / "tmp");
    pid_t program = fork();
    ASSERT_GE(program, 0);
    if (program == 0)
        run_until_killed(dir);
    while (!fs::exists(dir / "pid"))
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    kill(program, SIGKILL);
    waitpid(program, nullptr, 0);
    pid_t child = pid_in(dir / "pid");
    ASSERT_GT(child, 1);
    EXPECT_TRUE(ends_soon(child)) << "the child " << child << " outlived its program";
    std::vector<fs::path> left{fs::directory_iterator(dir / "tmp"), fs::directory_iterator{}};
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].filename().string().rfind("kelmovix-" + std::to_string(program) + "-", 0), 0u) << left[0];

    next_run_in next(dir / "tmp");
    EXPECT_NE(next.made, "");
    EXPECT_FALSE(fs::exists(left[0])) << "left by the killed run";
}

// A process id that no process has: one that has just ended and been reaped.
pid_t ended_process()
{
    pid_t pid = fork();
    if (pid == 0)
        _exit(0);
    waitpid(pid, nullptr, 0);
    return pid;
}

struct left_case {
    const char* label;
    std::string name;
    enum { directory, file, link, others } kind;
    bool removed;
};

// Only what is plainly a run's own directory, of this user and of a process that has ended.
TEST_F(ChildProcess, TheNextRunRemovesOnlyWhatEndedRunsOfThisUserLeft)
{
    pid_t live = fork();
    if (live == 0) {
        pause();
        _exit(0);
    }
    std::string ended = std::to_string(ended_process());
    const left_case cases[] = {
        {"an ended run's", "kelmovix-" + ended + "-a1B2c3", left_case::directory, true},
        {"a live process's", "kelmovix-" + std::to_string(live) + "-a1B2c3", left_case::directory, false},
        {"no process id", "kelmovix-a1B2c3", left_case::directory, false},
        {"a test's", "kelmovix-mom-test-a1B2c3", left_case::directory, false},
        {"a longer tail", "kelmovix-" + ended + "-a1B2c3d", left_case::directory, false},
        {"a file", "kelmovix-" + ended + "-file00", left_case::file, false},
        {"a link", "kelmovix-" + ended + "-link00", left_case::link, false},
        {"another user's", "kelmovix-" + ended + "-other0", left_case::others, false},
    };
    fs::path tmp = dir / "tmp";
    fs::create_directories(dir / "elsewhere");
    std::ofstream(dir / "elsewhere" / "kept") << "kept";
    for (const left_case& c : cases) {
        fs::path path = tmp / c.name;
        if (c.kind == left_case::file)
            std::ofstream(path) << "a file";
        else if (c.kind == left_case::link)
            fs::create_directory_symlink(dir / "elsewhere", path);
        else {
            fs::create_directories(path / "run-x");
            std::ofstream(path / "run-x" / "deck") << "deck";
        }
    }
    bool others_made = geteuid() == 0 && chown((tmp / cases[7].name).c_str(), 65534, 65534) == 0;

    { next_run_in next(tmp); }
    kill(live, SIGKILL);
    waitpid(live, nullptr, 0);

    for (const left_case& c : cases) {
        SCOPED_TRACE(c.label);
        if (c.kind == left_case::others && !others_made)
            continue;
        EXPECT_EQ(!fs::exists(fs::symlink_status(tmp / c.name)), c.removed);
    }
    EXPECT_TRUE(fs::exists(dir / "elsewhere" / "kept")) << "a link is not followed";
}

} // namespace
