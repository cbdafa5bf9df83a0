#include "process/launch.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <linux/close_range.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// The signals this program catches or ignores, which its children must not inherit so.
constexpr int shell_default_signals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};

// The paths execvp would try, in its order; worked out before the fork, since the child of a
// program with many threads may make only async-signal-safe calls.
std::vector<std::string> candidate_paths(const std::string& name)
{
    if (name.find('/') != std::string::npos)
        return {name};
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/bin:/usr/bin";
    std::vector<std::string> paths;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = dirs.find(':', start);
        std::string dir = dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // An empty entry is the working directory.
        paths.push_back((dir.empty() ? "." : dir) + "/" + name);
        if (end == std::string::npos)
            return paths;
        start = end + 1;
    }
}

void write_errno(int fd, int error)
{
    while (write(fd, &error, sizeof error) < 0 && errno == EINTR) { }
}

// In the child, until exec or _exit: async-signal-safe calls only, and nothing written to
// memory the program keeps (the child of vfork shares it).
[[noreturn]] void become_child(const process_launch_request& request, const std::vector<std::string>& paths,
    char* const* args, pid_t parent, int report_fd)
{
    // Set before the check: a parent that ended between the fork and here would send nothing.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent)
        _exit(127);
    setpgid(0, 0);
    // The child shares this program's memory until the exec: no handler of this program
    // may run in it, on memory the program goes on using.
    for (int signal = 1; signal < NSIG; ++signal) {
        struct sigaction current;
        if (sigaction(signal, nullptr, &current) == 0 && current.sa_handler != SIG_DFL &&
            current.sa_handler != SIG_IGN)
            ::signal(signal, SIG_DFL);
    }
    for (int signal : shell_default_signals)
        ::signal(signal, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);

    int null = open("/dev/null", O_RDONLY);
    if (null < 0 || dup2(null, STDIN_FILENO) < 0 || dup2(request.stdout_fd, STDOUT_FILENO) < 0 ||
        dup2(request.stderr_fd, STDERR_FILENO) < 0) {
        write_errno(report_fd, errno);
        _exit(127);
    }
    struct rlimit most = {request.most_file_bytes, request.most_file_bytes};
    if (setrlimit(RLIMIT_FSIZE, &most) != 0 || (!request.workdir.empty() && chdir(request.workdir.c_str()) != 0)) {
        write_errno(report_fd, errno);
        _exit(127);
    }
    // No other file of this program reaches the program run, whoever opened it and however;
    // the report pipe stays open until the exec succeeds. Kernels before 5.11 lack the flag.
    if (close_range(3, ~0U, CLOSE_RANGE_CLOEXEC) != 0) {
        struct rlimit open_files;
        int most = getrlimit(RLIMIT_NOFILE, &open_files) == 0 && open_files.rlim_cur != RLIM_INFINITY
            ? static_cast<int>(open_files.rlim_cur)
            : 1024;
        for (int fd = 3; fd < most; ++fd)
            fcntl(fd, F_SETFD, FD_CLOEXEC);
    }

    int error = ENOENT;
    for (const std::string& path : paths) {
        execve(path.c_str(), args, environ);
        // As execvp: a file found but not runnable is what is told, unless a later one runs.
        if (errno != ENOENT && errno != ENOTDIR)
            error = errno;
    }
    write_errno(report_fd, error);
    _exit(127);
}

} // namespace

int process_launch(const process_launch_request& request, pid_t& pid)
{
    std::vector<std::string> paths = candidate_paths(request.argv.at(0));
    std::vector<char*> args;
    for (const std::string& a : request.argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0)
        return errno;
    pid_t parent = getpid();
    // vfork, not fork: a fork copies the page tables of this program, hundreds of MB in a
    // nationwide study, and holds its memory's lock while it does, so that every other
    // thread's page faults wait; the vfork child borrows the memory until its exec. Every
    // signal waits meanwhile, so that none reaches a handler in the child.
    sigset_t every_signal, previous_mask;
    sigfillset(&every_signal);
    pthread_sigmask(SIG_SETMASK, &every_signal, &previous_mask);
    pid_t child = vfork();
    if (child == 0)
        become_child(request, paths, args.data(), parent, report[1]);
    int vfork_error = errno;
    pthread_sigmask(SIG_SETMASK, &previous_mask, nullptr);
    if (child < 0) {
        close(report[0]);
        close(report[1]);
        return vfork_error;
    }
    close(report[1]);

    // The pipe closes at the exec, or carries the errno of what failed before it.
    int error = 0;
    ssize_t n;
    while ((n = read(report[0], &error, sizeof error)) < 0 && errno == EINTR) { }
    close(report[0]);
    if (n == static_cast<ssize_t>(sizeof error)) {
        while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) { }
        return error;
    }
    pid = child;
    return 0;
}
