/*
 * Runs a shell command with its streams redirected to files in a temporary directory, then reads
 * those files back with the exit status. Each call makes and removes its own directory.
 */
#include "support/binary_run.h"

#include "support/files.h"

#include <cstdio>
#include <cstdlib>
#include <sys/wait.h>

run_outcome run_kelmovix(const std::string& args, const std::string& input, const std::string& env)
{
    const char* binary = std::getenv("KELMOVIX_BINARY");
    if (!binary)
        return {-1, "", "KELMOVIX_BINARY is not set"};
    std::string dir = make_temp_dir();
    std::string in = dir + "/in", out = dir + "/out", err = dir + "/err";
    std::FILE* file = std::fopen(in.c_str(), "wb");
    std::fwrite(input.data(), 1, input.size(), file);
    std::fclose(file);
    // `env` comes first so that the shell takes it as assignments for this command; `args` stays
    // unquoted so that the shell splits it.
    std::string command =
        env + " '" + std::string(binary) + "' " + args + " <'" + in + "' >'" + out + "' 2>'" + err + "'";
    int status = std::system(command.c_str());
    // The files must be read before the directory goes.
    run_outcome outcome{WIFEXITED(status) ? WEXITSTATUS(status) : -1, read_file(out), read_file(err)};
    remove_dir(dir);
    return outcome;
}

run_outcome run_command(const std::string& command)
{
    std::string dir = make_temp_dir();
    std::string out = dir + "/out", err = dir + "/err";
    // The braces make the redirections cover the whole of a list such as "a; b", not just its last
    // command.
    int status = std::system(("{ " + command + "; } </dev/null >'" + out + "' 2>'" + err + "'").c_str());
    run_outcome outcome{WIFEXITED(status) ? WEXITSTATUS(status) : -1, read_file(out), read_file(err)};
    remove_dir(dir);
    return outcome;
}
