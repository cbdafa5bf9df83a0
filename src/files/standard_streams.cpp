/*
 * Keeps descriptors 0 to 2 occupied and reports output that was lost. The first function has to
 * run before other files are opened, as a new file takes the lowest free number. The second is for
 * the end, since nothing can be printed through stdout after it.
 */
#include "files/standard_streams.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <unistd.h>

void standard_streams_hold_closed()
{
    const struct {
        int fd;
        int wrong_way;
    } streams[] = {
        {.fd = STDIN_FILENO, .wrong_way = O_WRONLY},
        {.fd = STDOUT_FILENO, .wrong_way = O_RDONLY},
        {.fd = STDERR_FILENO, .wrong_way = O_RDONLY},
    };
    // Ascending order matters: with 0 and 1 both closed, the first open gets 0 and the second gets
    // 1.
    for (const auto& stream : streams) {
        if (fcntl(stream.fd, F_GETFD) >= 0 || errno != EBADF)
            continue;
        // The lowest free descriptor is the closed one.
        int fd = open("/dev/null", stream.wrong_way);
        if (fd >= 0 && fd != stream.fd) {
            dup2(fd, stream.fd);
            close(fd);
        }
    }
}

std::string standard_output_close()
{
    // Flushed before stdout, whose buffer receives what std::cout passes on.
    std::cout.flush();
    bool failed = std::cout.fail();
    int error = 0;
    // A failure that an earlier flush met leaves only the error mark, not its errno.
    if (std::fflush(stdout) != 0)
        error = errno;
    else if (std::ferror(stdout))
        error = EIO;
    // Closes even after a failed flush, but the earlier error is the one reported.
    if (std::fclose(stdout) != 0 && error == 0)
        error = errno;
    if (!failed && error == 0)
        return "";
    return std::string("cannot write standard output: ") + std::strerror(error != 0 ? error : EIO);
}
