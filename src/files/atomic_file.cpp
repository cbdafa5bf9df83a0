#include "files/atomic_file.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <random>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// As many links as the kernel follows before it gives up with ELOOP.
constexpr int max_link_hops = 40;
// More files than any one run writes at once.
constexpr int temp_slots = 16;

enum slot_state { slot_free, slot_claimed, slot_named };

// The names of the temporary files not yet renamed or removed, where a signal handler may
// read them: fixed buffers and atomic flags, nothing that allocates or locks.
struct temp_slot {
    std::atomic<int> state{slot_free};
    char path[PATH_MAX] = {};
};

// Zero pages from the start, so that a run that writes no file touches none of them.
constinit temp_slot temp_names[temp_slots];

int claim_slot()
{
    for (int i = 0; i < temp_slots; ++i) {
        int expected = slot_free;
        if (temp_names[i].state.compare_exchange_strong(expected, slot_claimed))
            return i;
    }
    return -1;
}

void release_slot(int slot)
{
    if (slot >= 0)
        temp_names[slot].state.store(slot_free);
}

long long now_ms()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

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
        if (length <= 0)
            break;
        std::string next(link, static_cast<std::size_t>(length));
        path = next[0] == '/' ? next : directory_of(path) + next;
    }
    return path;
}

// "dir/.name.XXXXXX": hidden, and plainly the temporary file of that name.
std::string temp_pattern(const std::string& target)
{
    std::string::size_type leaf = directory_of(target).size();
    return target.substr(0, leaf) + "." + target.substr(leaf) + ".XXXXXX";
}

// The name under which the kernel lets an unnamed file be linked into its directory.
std::string descriptor_path(int fd)
{
    return "/proc/self/fd/" + std::to_string(fd);
}

// "dir/.name.XXXXXX" with the X replaced by letters and digits at random.
std::string random_name(const std::string& pattern)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device random;
    std::string name = pattern;
    for (std::size_t i = name.size() - 6; i < name.size(); ++i)
        name[i] = letters[random() % (sizeof letters - 1)];
    return name;
}

// A file of no name in the target's directory: even SIGKILL leaves nothing behind. -1 where the
// file system has none (EOPNOTSUPP) or /proc is not there to name it by at the end.
int open_unnamed_beside(const std::string& target, mode_t mode)
{
    std::string dir = directory_of(target);
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    if (fd < 0)
        return -1;
    if (access(descriptor_path(fd).c_str(), F_OK) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

} // namespace

atomic_file::~atomic_file()
{
    abandon();
}

int atomic_file::open(const char* name, int write_time_limit_ms)
{
    abandon();
    deadline_ms_ = write_time_limit_ms > 0 ? now_ms() + write_time_limit_ms : 0;
    // Without blocking, a pipe with no reader fails at once (ENXIO) instead of waiting for one.
    int existing = ::open(name, O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (existing < 0 && errno != ENOENT)
        return errno;
    mode_t mode = new_file_mode();
    if (existing >= 0) {
        struct stat info;
        if (fstat(existing, &info) != 0) {
            int error = errno;
            close(existing);
            return error;
        }
        if (!S_ISREG(info.st_mode)) {
            // Without a time limit, writes wait for the reader as they would on standard output.
            if (deadline_ms_ == 0)
                fcntl(existing, F_SETFL, fcntl(existing, F_GETFL) & ~O_NONBLOCK);
            fd_ = existing;
            owns_fd_ = true;
            return 0;
        }
        mode = info.st_mode & 07777;
        close(existing);
    }

    std::string target = link_target(name);
    std::string pattern = temp_pattern(target);
    if (pattern.size() >= PATH_MAX)
        return ENAMETOOLONG;
    int unnamed = open_unnamed_beside(target, mode);
    if (unnamed >= 0) {
        if (fchmod(unnamed, mode) != 0) {
            int error = errno;
            close(unnamed);
            return error;
        }
        fd_ = unnamed;
        owns_fd_ = true;
        unnamed_ = true;
        target_path_ = target;
        return 0;
    }
    int slot = claim_slot();
    if (slot < 0)
        return EMFILE;
    // Named before the file exists, so that no moment leaves a file an interrupt cannot find.
    char* path = temp_names[slot].path;
    std::memcpy(path, pattern.c_str(), pattern.size() + 1);
    temp_names[slot].state.store(slot_named);
    int fd = mkostemp(path, O_CLOEXEC);
    if (fd < 0) {
        int error = errno;
        release_slot(slot);
        return error;
    }
    if (fchmod(fd, mode) != 0) {
        int error = errno;
        close(fd);
        unlink(path);
        release_slot(slot);
        return error;
    }
    fd_ = fd;
    owns_fd_ = true;
    temp_slot_ = slot;
    temp_path_ = path;
    target_path_ = target;
    return 0;
}

void atomic_file::use_descriptor(int fd)
{
    abandon();
    fd_ = fd;
    owns_fd_ = false;
    deadline_ms_ = 0;
}

// True when the target can take more; false once the time limit is used up.
bool atomic_file::wait_until_writable()
{
    for (;;) {
        int timeout = -1;
        if (deadline_ms_ != 0) {
            long long left = deadline_ms_ - now_ms();
            if (left <= 0)
                return false;
            timeout = static_cast<int>(left);
        }
        pollfd target = {fd_, POLLOUT, 0};
        int ready = poll(&target, 1, timeout);
        if (ready > 0)
            return true;
        if (ready < 0 && errno == EINTR && deadline_ms_ == 0)
            continue;
        // A signal that breaks a limited wait ends the session: the time is up.
        deadline_ms_ = now_ms();
        return false;
    }
}

int atomic_file::write(const char* data, std::size_t size)
{
    if (fd_ < 0)
        return EBADF;
    while (size > 0) {
        ssize_t written = ::write(fd_, data, size);
        if (written > 0) {
            data += written;
            size -= static_cast<std::size_t>(written);
            continue;
        }
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (wait_until_writable())
                continue;
            return ETIMEDOUT;
        }
        // EPIPE (the reader went away), ENOSPC, EFBIG, EIO; a write of nothing is a full device.
        return written < 0 ? errno : ENOSPC;
    }
    return 0;
}

// Links the unnamed file into its directory under a temporary name, for the rename.
int atomic_file::name_unnamed()
{
    int slot = claim_slot();
    if (slot < 0)
        return EMFILE;
    std::string pattern = temp_pattern(target_path_);
    std::string fd_path = descriptor_path(fd_);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = random_name(pattern);
        if (linkat(AT_FDCWD, fd_path.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            std::memcpy(temp_names[slot].path, name.c_str(), name.size() + 1);
            temp_names[slot].state.store(slot_named);
            temp_slot_ = slot;
            temp_path_ = name;
            return 0;
        }
        if (errno != EEXIST)
            break;
    }
    int error = errno;
    release_slot(slot);
    return error;
}

int atomic_file::commit()
{
    if (fd_ < 0)
        return EBADF;
    int error = 0;
    if (unnamed_) {
        // Synced before it has a name, so that the name never shows a file cut short.
        if (fsync(fd_) != 0)
            error = errno;
        if (error == 0)
            error = name_unnamed();
        if (close(fd_) != 0 && error == 0)
            error = errno;
        fd_ = -1;
        unnamed_ = false;
    } else if (temp_path_.empty()) {
        if (owns_fd_ && close(fd_) != 0)
            error = errno;
        fd_ = -1;
        return error;
    } else {
        // A full or failing disk often shows only at the sync, so it decides before the rename.
        if (fsync(fd_) != 0)
            error = errno;
        if (close(fd_) != 0 && error == 0)
            error = errno;
        fd_ = -1;
    }
    if (error == 0 && rename(temp_path_.c_str(), target_path_.c_str()) != 0)
        error = errno;
    if (error != 0 && !temp_path_.empty())
        unlink(temp_path_.c_str());
    release_slot(temp_slot_);
    temp_slot_ = -1;
    temp_path_.clear();
    target_path_.clear();
    return error;
}

void atomic_file::abandon()
{
    if (fd_ >= 0 && owns_fd_)
        close(fd_);
    fd_ = -1;
    unnamed_ = false;
    if (!temp_path_.empty())
        unlink(temp_path_.c_str());
    release_slot(temp_slot_);
    temp_slot_ = -1;
    temp_path_.clear();
    target_path_.clear();
}

void atomic_file_remove_temporaries()
{
    for (temp_slot& slot : temp_names)
        if (slot.state.load() == slot_named)
            unlink(slot.path);
}
