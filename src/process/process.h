#pragma once

#include <string>
#include <vector>

// How a program run as a separate process ended; `error` is empty when it exited with status 0.
struct process_result {
    std::string error;
    bool not_found;
    bool timed_out;
};

// Runs argv[0], looked up on PATH and never through a shell, with stdin from /dev/null and stdout
// and stderr to the named files, in `workdir` when one is given; kills it when it runs longer than
// `time_limit_s`.
process_result process_run(const std::vector<std::string>& argv, const std::string& stdout_path,
    const std::string& stderr_path, double time_limit_s, const std::string& workdir = "");

// A directory only this process can read, under TMPDIR or /tmp, for the files of one run of
// `program`; empty, with the cause in `error`, when none can be made.
std::string process_private_dir(const std::string& program, std::string& error);

bool process_write_file(const std::string& path, const std::string& text);
// The whole file, empty when it cannot be read.
std::string process_read_file(const std::string& path);

// The last line of a file that holds any text, without its leading blanks; empty when there is none.
std::string process_last_line(const std::string& path);
