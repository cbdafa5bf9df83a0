// Starts a child process that ends when this program does, however it ends: SIGKILL included.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

struct process_launch_request {
    std::vector<std::string> argv; // argv[0] is looked up on PATH unless it holds a '/'
    int stdout_fd;
    int stderr_fd;
    std::string workdir;       // empty: this program's own
    unsigned long long most_file_bytes; // the child's RLIMIT_FSIZE
};

// Starts the child with stdin from /dev/null, leading a process group of its own, with the
// signals a shell would give it and no other file of this program. Returns 0 and sets `pid`,
// or returns the errno of what failed (ENOENT: not found on PATH).
int process_launch(const process_launch_request& request, pid_t& pid);
