#include "process/interrupts.h"

#include "process/children.h"
#include "process/scratch.h"

#include <atomic>
#include <cerrno>
#include <mutex>
#include <poll.h>
#include <set>
#include <sys/eventfd.h>
#include <sys/signalfd.h>
#include <unistd.h>

namespace {

struct removable_files {
    std::mutex lock;
    std::set<std::string> paths;
};

removable_files& removable()
{
    static removable_files files;
    return files;
}

std::atomic<void (*)()> also_call{nullptr};

// Taken by the end of an interrupt and by the guard's normal end, so that the program cannot go
// on to end normally while an interrupt is ending it.
std::mutex ending;

[[noreturn]] void end_on(int signal)
{
    ending.lock();
    process_children_end_all();
    process_scratch_close();
    if (void (*remove_more)() = also_call.load())
        remove_more();
    removable_files& files = removable();
    std::lock_guard lock(files.lock);
    for (const std::string& path : files.paths)
        unlink(path.c_str());
    _exit(128 + signal);
}

// Where the thread that wrote to a pipe without a reader tells the watching thread.
std::atomic<int> closed_pipe_fd{-1};

// SIGPIPE comes to the thread that wrote, which no signalfd of another thread sees: that thread
// stops here, before it can tell of a failed write, and the watching thread ends the program
// as an interrupt does, quietly, as a filter whose reader went away.
void on_closed_pipe(int)
{
    int fd = closed_pipe_fd.load();
    if (fd < 0)
        _exit(128 + SIGPIPE);
    uint64_t one = 1;
    while (write(fd, &one, sizeof one) < 0 && errno == EINTR) { }
    for (;;)
        pause();
}

// Returns when the guard stops; ends the program when a signal comes.
void watch(int signals_fd, int stop_fd, int closed_pipe)
{
    struct pollfd fds[3] = {{signals_fd, POLLIN, 0}, {stop_fd, POLLIN, 0}, {closed_pipe, POLLIN, 0}};
    for (;;) {
        if (poll(fds, 3, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        if (fds[0].revents & POLLIN) {
            struct signalfd_siginfo info;
            if (read(signals_fd, &info, sizeof info) == sizeof info)
                end_on(static_cast<int>(info.ssi_signo));
        }
        if (fds[2].revents & POLLIN)
            end_on(SIGPIPE);
        if (fds[1].revents & POLLIN)
            return;
    }
}

} // namespace

process_interrupt_guard::process_interrupt_guard()
{
    sigemptyset(&caught_);
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&caught_, signal);
    pthread_sigmask(SIG_BLOCK, &caught_, &previous_);
    signals_fd_ = signalfd(-1, &caught_, SFD_CLOEXEC);
    stop_fd_ = eventfd(0, EFD_CLOEXEC);
    closed_pipe_fd_ = eventfd(0, EFD_CLOEXEC);
    if (signals_fd_ < 0 || stop_fd_ < 0 || closed_pipe_fd_ < 0) {
        // No one would watch: the signals keep their usual effect.
        pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
        return;
    }
    closed_pipe_fd.store(closed_pipe_fd_);
    struct sigaction on_pipe = {};
    on_pipe.sa_handler = on_closed_pipe;
    sigemptyset(&on_pipe.sa_mask);
    sigaction(SIGPIPE, &on_pipe, &previous_pipe_);
    watcher_ = std::thread(watch, signals_fd_, stop_fd_, closed_pipe_fd_);
}

process_interrupt_guard::~process_interrupt_guard()
{
    if (watcher_.joinable()) {
        // Before the watcher stops, so that no thread waits on a closed pipe with no one to end it.
        sigaction(SIGPIPE, &previous_pipe_, nullptr);
        {
            std::lock_guard lock(ending);
            uint64_t one = 1;
            while (write(stop_fd_, &one, sizeof one) < 0 && errno == EINTR) { }
        }
        watcher_.join();
        closed_pipe_fd.store(-1);
    }
    for (int fd : {signals_fd_, stop_fd_, closed_pipe_fd_})
        if (fd >= 0)
            close(fd);
    pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
    // Every child has ended: what is left to write cannot leave the directory behind.
    process_scratch_remove();
}

void process_interrupt_also_call(void (*remove_more)())
{
    also_call.store(remove_more);
}

void process_interrupt_remove_file(const std::string& path)
{
    removable_files& files = removable();
    std::lock_guard lock(files.lock);
    files.paths.insert(path);
}

void process_interrupt_forget_file(const std::string& path)
{
    removable_files& files = removable();
    std::lock_guard lock(files.lock);
    files.paths.erase(path);
}
