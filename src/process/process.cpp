/*
 * Runs one program to its end and turns the way it ended into a process_result, with helpers to
 * write and read files. process_run opens the output files, then hands spawn to
 * process_children_start, which calls it once a CPU is free. It then waits for the child by pidfd
 * or by polling, without reaping it, since process_children_done must kill the group while the pid
 * is still the child's. Only after that is the child reaped, the files measured and the result
 * chosen.
 */
#include "process/process.h"

#include "process/children.h"
#include "process/launch.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using std::chrono::steady_clock;

// Atomic, so that one thread may set it while others wait for children; a wait already begun keeps
// the way it chose.
std::atomic<bool> no_pidfd_pretended = false;

// The end of a file read for its last line: longer lines are cut to their end.
constexpr off_t last_line_bytes = 4096;

std::string exit_cause(const std::string& name, int status)
{
    if (WIFEXITED(status))
        return name + " exited with status " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status))
        return name + " was ended by signal " + std::to_string(WTERMSIG(status)) + " (" +
            strsignal(WTERMSIG(status)) + ")";
    return name + " ended abnormally";
}

// The pid must be a child not yet reaped, so it still names that child even if it has ended
// already. The caller closes the descriptor; a negative result sends it to polling.
int pidfd_for(pid_t pid)
{
    if (no_pidfd_pretended)
        return -1;
    return static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
}

// Without a pidfd (older kernels, seccomp filters) the child is looked at now and then, more
// rarely as it runs longer, and left unreaped for the caller.
bool ended_within_polled(pid_t pid, steady_clock::time_point deadline)
{
    auto pause = std::chrono::milliseconds(1);
    for (;;) {
        // Zeroed because waitid returns 0 for a child still running too; only si_pid then tells
        // the two apart.
        siginfo_t info{};
        int rc = waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT);
        // An error other than EINTR, such as no such child, leaves nothing to wait for and counts
        // as ended.
        if (rc < 0 && errno != EINTR)
            return true;
        if (rc == 0 && info.si_pid == pid)
            return true;
        auto now = steady_clock::now();
        if (now >= deadline)
            return false;
        std::this_thread::sleep_for(std::min<steady_clock::duration>(pause, deadline - now));
        // The pauses go 1, 2, 4, 8, 16, 32 and then 50 ms, each cut to the time left, so one last
        // look is taken at the deadline.
        pause = std::min(pause * 2, std::chrono::milliseconds(50));
    }
}

// Waits for the child without spinning where it can: a pidfd becomes readable when it ends.
bool ended_within(pid_t pid, double time_limit_s)
{
    auto deadline = steady_clock::now() +
        std::chrono::duration_cast<steady_clock::duration>(std::chrono::duration<double>(time_limit_s));
    int fd = pidfd_for(pid);
    if (fd < 0)
        return ended_within_polled(pid, deadline);
    struct pollfd p = {fd, POLLIN, 0};
    int ready;
    do {
        // Worked out again after each EINTR, so interruptions do not extend the limit. Rounded up,
        // so that 0.4 ms left waits 1 ms instead of giving up early, and kept from going negative,
        // which poll takes as no limit.
        auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - steady_clock::now());
        int ms = static_cast<int>(std::clamp<long long>(left.count(), 0, INT_MAX));
        ready = poll(&p, 1, ms);
    } while (ready < 0 && errno == EINTR);
    close(fd);
    // Only a timeout gives 0. A failed poll counts as ended, and the caller still kills and reaps
    // the child.
    return ready != 0;
}

// The program's output files are opened before the start, so that a file that cannot be
// opened is not mistaken for a program that is not there. One byte past the limit tells a file
// that reached it.
int spawn(
    const std::vector<std::string>& argv, int out_fd, int err_fd, const std::string& workdir, pid_t& pid)
{
    return process_launch({.argv = argv,
                              .stdout_fd = out_fd,
                              .stderr_fd = err_fd,
                              .workdir = workdir,
                              .most_file_bytes = process_output_limit + 1},
        pid);
}

bool is_past_limit(int fd)
{
    struct stat st;
    return fstat(fd, &st) == 0 && static_cast<std::size_t>(st.st_size) > process_output_limit;
}

std::string seconds_text(double seconds)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", seconds);
    return text;
}

} // namespace

process_result process_run(const std::vector<std::string>& argv, const std::string& stdout_path,
    const std::string& stderr_path, double time_limit_s, const std::string& workdir)
{
    const std::string& name = argv.at(0);
    int out_fd = open(stdout_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (out_fd < 0)
        return {"cannot write " + stdout_path + ": " + std::strerror(errno), false, false};
    // One path for both means one descriptor, so the two streams share an offset and do not
    // overwrite each other.
    int err_fd = stderr_path == stdout_path
        ? out_fd
        : open(stderr_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (err_fd < 0) {
        int e = errno;
        close(out_fd);
        return {"cannot write " + stderr_path + ": " + std::strerror(e), false, false};
    }
    pid_t pid;
    int rc = process_children_start(
        [&](pid_t& started) { return spawn(argv, out_fd, err_fd, workdir, started); }, pid);
    auto close_files = [&] {
        bool flooded = is_past_limit(out_fd) || is_past_limit(err_fd);
        close(out_fd);
        if (err_fd != out_fd)
            close(err_fd);
        return flooded;
    };
    if (rc != 0)
        close_files();
    if (rc == ENOENT)
        return {name + " was not found on PATH", true, false};
    if (rc != 0)
        return {name + " could not be started: " + std::strerror(rc), false, false};

    // The limit counts from here: time spent waiting for a free CPU is not the child's.
    bool ended = ended_within(pid, time_limit_s);
    process_children_done(pid);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) { }
    // Asked before the timeout and the status: a child stopped by its file size limit dies of
    // SIGXFSZ, which would otherwise be told as a plain signal.
    if (close_files())
        return {process_flooded(name), false, false};
    if (!ended)
        return {name + " took longer than " + seconds_text(time_limit_s) + " s and was stopped", false, true};
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
        return {"", false, false};
    std::string said = process_last_line(stderr_path);
    return {exit_cause(name, status) + (said.empty() ? "" : ": " + said), false, false};
}

std::string process_flooded(const std::string& name)
{
    return name + " wrote more than " + std::to_string(process_output_limit >> 20) + " MiB and was stopped";
}

void process_pretend_no_pidfd(bool pretend)
{
    no_pidfd_pretended = pretend;
}

bool process_write_file(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
    // Closed before the check, so that a failure to flush the last buffered bytes is seen as well.
    out.close();
    return !out.fail();
}

// `error` must come in empty: it is never cleared here, and any text in it ends the reading and
// empties the result.
std::string process_read_bounded(const std::string& path, std::string& error)
{
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = std::strerror(errno);
        return "";
    }
    std::string text;
    char buffer[65536];
    for (;;) {
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            error = std::strerror(errno);
        else if (text.size() + static_cast<std::size_t>(n) > process_output_limit)
            error = "it holds more than " + std::to_string(process_output_limit >> 20) + " MiB";
        if (n <= 0 || !error.empty())
            break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    close(fd);
    return error.empty() ? text : "";
}

std::string process_last_line(const std::string& path)
{
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return "";
    off_t size = lseek(fd, 0, SEEK_END);
    if (size < 0) {
        close(fd);
        return "";
    }
    off_t from = std::max<off_t>(0, size - last_line_bytes);
    std::string text(static_cast<std::size_t>(size - from), '\0');
    ssize_t n = pread(fd, text.data(), text.size(), from);
    close(fd);
    text.resize(static_cast<std::size_t>(std::max<ssize_t>(n, 0)));
    // For "a\n  b \n\n", end is 4 (the b), the line starts at 2 after the newline, first is 4, and
    // the result is "b".
    size_t end = text.find_last_not_of(" \n\r\t");
    if (end == std::string::npos)
        return "";
    size_t start = text.find_last_of('\n', end);
    start = start == std::string::npos ? 0 : start + 1;
    size_t first = text.find_first_not_of(' ', start);
    return text.substr(first, end + 1 - first);
}
