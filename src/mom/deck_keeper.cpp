/*
 * Opens one directory, checks who owns it and who can write to it, and then writes files into it
 * by name. The writes go through the descriptor opened at the start, so renaming or replacing the
 * path later does not send them elsewhere. The keeper is shared, and the descriptor is closed when
 * its last holder lets go. Failures come back as text for the user.
 */
#include "mom/deck_keeper.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string refused(const std::string& dir, const std::string& why)
{
    return "--keep-deck " + dir + " " + why;
}

bool write_all(int fd, const std::string& text)
{
    std::size_t done = 0;
    while (done < text.size()) {
        ssize_t n = write(fd, text.data() + done, text.size() - done);
        // An interrupted write is tried again, and a short one goes on from the first byte not yet
        // taken.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

deck_keeper::~deck_keeper()
{
    close(dir_fd);
}

std::shared_ptr<const deck_keeper> deck_keeper_open(const std::string& dir, std::string& error)
{
    std::error_code ec;
    // A failure here is not final: the open below decides, and `ec` only adds detail to its
    // message.
    std::filesystem::create_directories(dir, ec);
    int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error = refused(dir,
            errno == ENOTDIR ? "is not a directory" + (ec ? ": " + ec.message() : "")
                             : "cannot be opened: " + std::string(std::strerror(errno)));
        return nullptr;
    }
    // From here the keeper owns the descriptor, so each refusal below closes it on return.
    auto keeper = std::make_shared<const deck_keeper>(fd, dir);
    struct stat st;
    if (fstat(fd, &st) != 0) {
        error = refused(dir, "cannot be read: " + std::string(std::strerror(errno)));
        return nullptr;
    }
    // Another user who can change the directory could plant names in it between two runs.
    bool sticky = (st.st_mode & S_ISVTX) != 0;
    if (!sticky && st.st_uid != geteuid()) {
        error = refused(dir,
            "belongs to another user (uid " + std::to_string(st.st_uid) + "): give a directory of your own");
        return nullptr;
    }
    // Mode 0775 is refused for its group write bit, while 1777 passes through its sticky bit.
    if (!sticky && (st.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        error = refused(dir, "can be written by other users: give a directory only you can write to");
        return nullptr;
    }
    // AT_EACCESS asks for the effective user, the one the later writes run as.
    if (faccessat(fd, ".", W_OK | X_OK, AT_EACCESS) != 0) {
        error = refused(dir, "cannot be written: " + std::string(std::strerror(errno)));
        return nullptr;
    }
    return keeper;
}

std::string deck_keeper_write(const deck_keeper& keeper, const std::string& name, const std::string& text)
{
    std::string cannot = "cannot keep " + name + " in " + keeper.dir + ": ";
    struct stat st;
    // Looks at the name itself, so that a link is seen as a link and not as its target.
    if (fstatat(keeper.dir_fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISLNK(st.st_mode))
            return cannot + "it is a symbolic link, left as it is";
        if (!S_ISREG(st.st_mode))
            return cannot + "it is not a regular file, left as it is";
        if (st.st_uid != geteuid())
            return cannot + "it belongs to another user, left as it is";
        if (unlinkat(keeper.dir_fd, name.c_str(), 0) != 0)
            return cannot + std::strerror(errno);
    }
    // A new file, so that nothing put there since the look above is written through.
    int fd = openat(keeper.dir_fd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        return cannot + std::strerror(errno);
    bool written = write_all(fd, text);
    // Saved before close can overwrite it; a failure of close is reported only when the writing
    // itself went through.
    int e = errno;
    if (close(fd) != 0 && written) {
        written = false;
        e = errno;
    }
    return written ? "" : cannot + std::strerror(e);
}
