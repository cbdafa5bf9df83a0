#include "process/scratch.h"

#include "process/children.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct scratch_state {
    std::mutex lock;
    std::string dir; // empty until the first run needs it
    bool closed = false;

    // A program that ends normally removes the directory here, whatever path it took to the end.
    ~scratch_state() { remove(); }

    void remove()
    {
        if (dir.empty())
            return;
        // A worker may still be writing a file of its own in it when an interrupt arrives: the
        // second pass takes what the first found no longer empty.
        std::error_code ec;
        for (int pass = 0; pass < 3 && std::filesystem::exists(dir, ec); pass++)
            std::filesystem::remove_all(dir, ec);
        dir.clear();
    }
};

scratch_state& scratch()
{
    static scratch_state state;
    return state;
}

// Leaves errno as mkdtemp set it.
std::string made_dir(std::string pattern, std::string& error)
{
    if (!mkdtemp(pattern.data())) {
        int e = errno;
        error = "cannot make a temporary directory " + pattern + ": " + std::strerror(e);
        errno = e;
        return "";
    }
    error.clear();
    return pattern;
}

// The process id in a run's directory name kelmovix-PID-XXXXXX, or 0 when it is not one.
pid_t run_of(const std::string& name)
{
    const std::string prefix = "kelmovix-";
    if (name.rfind(prefix, 0) != 0)
        return 0;
    std::size_t digits_end = name.find_first_not_of("0123456789", prefix.size());
    if (digits_end == prefix.size() || digits_end == std::string::npos || name[digits_end] != '-' ||
        name.size() != digits_end + 7 || digits_end - prefix.size() > 9)
        return 0;
    return static_cast<pid_t>(std::stol(name.substr(prefix.size(), digits_end - prefix.size())));
}

// Removes the directories that runs ended by SIGKILL left in `base`: only this user's own real
// directories, and only while no process has the id in the name (a live one of another user's
// counts as alive).
void remove_left_by_ended_runs(const std::string& base)
{
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(base, ec)) {
        std::string name = entry.path().filename().string();
        pid_t pid = run_of(name);
        if (pid <= 1 || pid == getpid())
            continue;
        struct stat st;
        if (lstat(entry.path().c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid())
            continue;
        if (kill(pid, 0) == 0 || errno != ESRCH)
            continue;
        std::error_code removing;
        std::filesystem::remove_all(entry.path(), removing);
    }
}

} // namespace

std::string process_private_dir(const std::string& program, std::string& error)
{
    scratch_state& state = scratch();
    std::lock_guard lock(state.lock);
    if (state.closed)
        process_children_wait_for_the_end();
    // A second pass when a cleaner of TMPDIR has taken the directory away.
    for (int pass = 0; pass < 2; pass++) {
        if (state.dir.empty()) {
            const char* set = std::getenv("TMPDIR");
            std::string base = set && *set ? set : "/tmp";
            state.dir = made_dir(base + "/kelmovix-" + std::to_string(getpid()) + "-XXXXXX", error);
            if (state.dir.empty())
                return "";
            remove_left_by_ended_runs(base);
        }
        std::string dir = made_dir(state.dir + "/" + program + "-XXXXXX", error);
        if (!dir.empty() || errno != ENOENT)
            return dir;
        state.dir.clear();
    }
    return "";
}

void process_scratch_remove()
{
    scratch_state& state = scratch();
    std::lock_guard lock(state.lock);
    state.remove();
}

void process_scratch_close()
{
    scratch_state& state = scratch();
    std::lock_guard lock(state.lock);
    state.closed = true;
    state.remove();
}
