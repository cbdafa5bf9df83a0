#pragma once

#include "process/scratch.h"

#include <cstddef>
#include <string>
#include <vector>

// How a program run as a separate process ended; `error` is empty when it exited with status 0.
struct process_result {
    std::string error;
    bool not_found;
    bool timed_out;
};

// The most a child may write into one file, and the most of one that is read: far more than a
// deck's output needs, far less than a runaway child could cost.
constexpr std::size_t process_output_limit = std::size_t{16} << 20;

// Runs argv[0], looked up on PATH and never through a shell, with stdin from /dev/null and stdout
// and stderr to the named files, in `workdir` when one is given. The child leads a process group
// of its own, which is killed when the child ends, when it runs longer than `time_limit_s`, or on
// an interrupt; the child itself is killed when this program ends, by SIGKILL too. It cannot
// write a file past process_output_limit.
process_result process_run(const std::vector<std::string>& argv, const std::string& stdout_path,
    const std::string& stderr_path, double time_limit_s, const std::string& workdir = "");

// The cause of a run that wrote past process_output_limit.
std::string process_flooded(const std::string& name);

// For tests: wait for children as on a kernel without pidfd_open.
void process_pretend_no_pidfd(bool pretend);

bool process_write_file(const std::string& path, const std::string& text);

// The whole file, or the cause when it cannot be read or holds more than process_output_limit.
std::string process_read_bounded(const std::string& path, std::string& error);

// The last line of a file that holds any text, without its leading blanks; empty when there is none.
// Only the file's end is read.
std::string process_last_line(const std::string& path);
