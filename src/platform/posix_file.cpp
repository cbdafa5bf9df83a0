#include "platform/posix_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
int fd = -1;
}

bool posix_file_open(const char* name)
{
    // The name is opened as typed: a plain path, or a device such as a printer port.
    fd = open(name, O_WRONLY | O_CREAT | O_TRUNC | O_NOCTTY | O_CLOEXEC, 0666);
    return fd >= 0;
}

bool posix_file_write_byte(unsigned char byte)
{
    ssize_t written;
    do
        written = write(fd, &byte, 1);
    while (written < 0 && errno == EINTR);
    return written == 1;
}

bool posix_file_close()
{
    // A regular file is synced first, so that a full or failing disk is reported
    // here rather than lost after a save that looked complete.
    struct stat info;
    bool ok = true;
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode))
        ok = fsync(fd) == 0;
    if (close(fd) != 0)
        ok = false;
    fd = -1;
    return ok;
}
