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

// Returns when the guard stops; ends the program when a signal comes.
void watch(int signals_fd, int stop_fd)
{
    struct pollfd fds[2] = {{signals_fd, POLLIN, 0}, {stop_fd, POLLIN, 0}};
    for (;;) {
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        if (fds[0].revents & POLLIN) {
            struct signalfd_siginfo info;
            if (read(signals_fd, &info, sizeof info) == sizeof info)
                end_on(static_cast<int>(info.ssi_signo));
        }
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
    if (signals_fd_ >= 0 && stop_fd_ >= 0)
        watcher_ = std::thread(watch, signals_fd_, stop_fd_);
    else
        // No one would watch: the signals keep their usual effect.
        pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

process_interrupt_guard::~process_interrupt_guard()
{
    if (watcher_.joinable()) {
        {
            std::lock_guard lock(ending);
            uint64_t one = 1;
            while (write(stop_fd_, &one, sizeof one) < 0 && errno == EINTR) { }
        }
        watcher_.join();
    }
    for (int fd : {signals_fd_, stop_fd_})
        if (fd >= 0)
            close(fd);
    pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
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
