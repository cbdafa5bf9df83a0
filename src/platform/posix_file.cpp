#include "platform/posix_file.h"

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// All the waiting one save may do on a device or pipe that stops taking bytes.
constexpr int write_time_limit_ms = 5000;
// As many links as the kernel follows before it gives up with ELOOP.
constexpr int max_link_hops = 40;

struct open_file {
    int fd = -1;
    bool write_failed = false;
    // Empty when writing straight to a device or pipe.
    std::string temp_path;
    std::string target_path;
    std::chrono::steady_clock::time_point deadline;
};

open_file out;

mode_t new_file_mode()
{
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

std::string directory_of(const std::string& path)
{
    std::string::size_type slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The file a chain of symlinks ends at, which need not exist yet: replacing it keeps the links.
std::string link_target(const std::string& name)
{
    std::string path = name;
    for (int hop = 0; hop < max_link_hops; ++hop) {
        char link[PATH_MAX];
        ssize_t length = readlink(path.c_str(), link, sizeof link);
        if (length < 0)
            break;
        std::string next(link, length);
        path = next[0] == '/' ? next : directory_of(path) + next;
    }
    return path;
}

bool open_temp_beside(const std::string& target, mode_t mode)
{
    std::string::size_type leaf = directory_of(target).size();
    std::string pattern = target.substr(0, leaf) + "." + target.substr(leaf) + ".XXXXXX";
    out.fd = mkostemp(pattern.data(), O_CLOEXEC);
    if (out.fd < 0)
        return false;
    if (fchmod(out.fd, mode) != 0) {
        close(out.fd);
        unlink(pattern.c_str());
        out.fd = -1;
        return false;
    }
    out.temp_path = pattern;
    out.target_path = target;
    return true;
}

// True when the target can take more; false once the save's time limit is used up.
bool wait_until_writable()
{
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        out.deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0)
        return false;
    pollfd target = {out.fd, POLLOUT, 0};
    if (poll(&target, 1, static_cast<int>(left.count())) > 0)
        return true;
    // The only signals that break the wait end the session: the save's time is up.
    out.deadline = std::chrono::steady_clock::now();
    return false;
}

void forget_file()
{
    out = open_file{};
}

} // namespace

bool posix_file_open(const char* name)
{
    forget_file();
    out.deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(write_time_limit_ms);
    // Without blocking, a pipe with no reader fails at once (ENXIO) instead of waiting for one.
    int existing = open(name, O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (existing < 0 && errno != ENOENT)
        return false;
    mode_t mode = new_file_mode();
    if (existing >= 0) {
        struct stat info;
        if (fstat(existing, &info) != 0) {
            close(existing);
            return false;
        }
        if (!S_ISREG(info.st_mode)) {
            out.fd = existing;
            return true;
        }
        mode = info.st_mode & 07777;
        close(existing);
    }
    return open_temp_beside(link_target(name), mode);
}

bool posix_file_write_byte(unsigned char byte)
{
    for (;;) {
        ssize_t written = write(out.fd, &byte, 1);
        if (written == 1)
            return true;
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && wait_until_writable())
            continue;
        // EPIPE (the reader went away), ENOSPC, EFBIG, EIO, or the time limit.
        out.write_failed = true;
        return false;
    }
}

bool posix_file_close()
{
    if (out.write_failed) {
        posix_file_abandon();
        return true;
    }
    if (out.temp_path.empty()) {
        bool closed = close(out.fd) == 0;
        forget_file();
        return closed;
    }
    // A full or failing disk often shows only at the sync, so it decides before the rename.
    bool saved = fsync(out.fd) == 0;
    if (close(out.fd) != 0)
        saved = false;
    if (saved && rename(out.temp_path.c_str(), out.target_path.c_str()) != 0)
        saved = false;
    if (!saved)
        unlink(out.temp_path.c_str());
    forget_file();
    return saved;
}

void posix_file_abandon()
{
    close(out.fd);
    if (!out.temp_path.empty())
        unlink(out.temp_path.c_str());
    forget_file();
}
