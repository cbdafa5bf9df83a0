#include "process/children.h"

#include <algorithm>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <sched.h>
#include <set>
#include <unistd.h>

namespace {

struct children_state {
    std::mutex lock;
    std::condition_variable cpu_free;
    std::set<pid_t> running;
    bool ended = false;
};

children_state& children()
{
    static children_state state;
    return state;
}

} // namespace

unsigned process_usable_cpus()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0)
        return 1;
    return static_cast<unsigned>(std::max(1, CPU_COUNT(&set)));
}

int process_children_start(const std::function<int(pid_t&)>& spawn, pid_t& pid)
{
    // Asked each time: the mask can change while the program runs (taskset -p).
    unsigned most = process_usable_cpus();
    children_state& state = children();
    std::unique_lock lock(state.lock);
    state.cpu_free.wait(lock, [&] { return state.ended || state.running.size() < most; });
    if (state.ended) {
        lock.unlock();
        process_children_wait_for_the_end();
    }
    // Started under the lock, so that an interrupt cannot come between the start and the count
    // and leave this child running.
    int rc = spawn(pid);
    if (rc == 0)
        state.running.insert(pid);
    return rc;
}

void process_children_done(pid_t pid)
{
    children_state& state = children();
    {
        std::lock_guard lock(state.lock);
        // The group outlives its leader while a child of the child runs.
        kill(-pid, SIGKILL);
        state.running.erase(pid);
        if (state.ended)
            process_children_wait_for_the_end();
    }
    state.cpu_free.notify_one();
}

void process_children_end_all()
{
    children_state& state = children();
    {
        std::lock_guard lock(state.lock);
        state.ended = true;
        for (pid_t pid : state.running)
            kill(-pid, SIGKILL);
    }
    state.cpu_free.notify_all();
}

void process_children_wait_for_the_end()
{
    for (;;)
        pause();
}
