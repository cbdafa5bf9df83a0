#include "process/scratch.h"

#include "process/children.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>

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
            const char* base = std::getenv("TMPDIR");
            state.dir = made_dir(std::string(base && *base ? base : "/tmp") + "/kelmovix-XXXXXX", error);
            if (state.dir.empty())
                return "";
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
