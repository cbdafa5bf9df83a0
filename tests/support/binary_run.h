// Running the real binary as a shell runs it, its streams caught.
#pragma once

#include <string>

struct run_outcome {
    int status; // -1 when it did not exit normally, or the binary is not known
    std::string out;
    std::string err;
};

// Runs the binary that KELMOVIX_BINARY names with `args` (shell words), `input` on its
// standard input and `env` (VAR=value words) in its environment.
run_outcome run_kelmovix(const std::string& args, const std::string& input = "", const std::string& env = "");
// Runs `command` with /bin/sh, its streams caught.
run_outcome run_command(const std::string& command);
