#include "process/process.h"

#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

std::string exit_cause(const std::string& name, int status)
{
    if (WIFEXITED(status))
        return name + " exited with status " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status))
        return name + " was ended by signal " + std::to_string(WTERMSIG(status)) + " (" +
            strsignal(WTERMSIG(status)) + ")";
    return name + " ended abnormally";
}

// Waits for the child without spinning: a pidfd becomes readable when it ends.
bool wait_within(pid_t pid, double time_limit_s)
{
    int fd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    if (fd < 0)
        return true;
    struct pollfd p = {fd, POLLIN, 0};
    int ms = static_cast<int>(std::ceil(time_limit_s * 1000.0));
    int ready;
    do
        ready = poll(&p, 1, ms);
    while (ready < 0 && errno == EINTR);
    close(fd);
    return ready != 0;
}

// Starts the program with its output files opened here, so that a file that cannot be opened is
// not mistaken for a program that is not there.
int spawn(
    const std::vector<std::string>& argv, int out_fd, int err_fd, const std::string& workdir, pid_t& pid)
{
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out_fd, 1);
    posix_spawn_file_actions_adddup2(&actions, err_fd, 2);
    if (!workdir.empty())
        posix_spawn_file_actions_addchdir_np(&actions, workdir.c_str());
    int rc = posix_spawnp(&pid, argv[0].c_str(), &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return rc;
}

} // namespace

process_result process_run(const std::vector<std::string>& argv, const std::string& stdout_path,
    const std::string& stderr_path, double time_limit_s, const std::string& workdir)
{
    const std::string& name = argv.at(0);
    int out_fd = open(stdout_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (out_fd < 0)
        return {"cannot write " + stdout_path + ": " + std::strerror(errno), false, false};
    int err_fd = stderr_path == stdout_path
        ? out_fd
        : open(stderr_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (err_fd < 0) {
        int e = errno;
        close(out_fd);
        return {"cannot write " + stderr_path + ": " + std::strerror(e), false, false};
    }
    pid_t pid;
    int rc = spawn(argv, out_fd, err_fd, workdir, pid);
    close(out_fd);
    if (err_fd != out_fd)
        close(err_fd);
    if (rc == ENOENT)
        return {name + " was not found on PATH", true, false};
    if (rc != 0)
        return {name + " could not be started: " + std::strerror(rc), false, false};

    bool ended = wait_within(pid, time_limit_s);
    if (!ended)
        kill(pid, SIGKILL);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) { }
    if (!ended) {
        char limit[32];
        std::snprintf(limit, sizeof limit, "%g", time_limit_s);
        return {name + " took longer than " + limit + " s and was stopped", false, true};
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
        return {"", false, false};
    std::string said = process_last_line(stderr_path);
    return {exit_cause(name, status) + (said.empty() ? "" : ": " + said), false, false};
}

std::string process_private_dir(const std::string& program, std::string& error)
{
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/kelmovix-" + program + "-XXXXXX";
    if (!mkdtemp(pattern.data())) {
        error = "cannot make a temporary directory for " + program + ": " + std::strerror(errno);
        return "";
    }
    return pattern;
}

bool process_write_file(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
    out.close();
    return !out.fail();
}

std::string process_read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string process_last_line(const std::string& path)
{
    std::string text = process_read_file(path);
    size_t end = text.find_last_not_of(" \n\r\t");
    if (end == std::string::npos)
        return "";
    size_t start = text.find_last_of('\n', end);
    start = start == std::string::npos ? 0 : start + 1;
    size_t first = text.find_first_not_of(' ', start);
    return text.substr(first, end + 1 - first);
}
