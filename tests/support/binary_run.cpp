#include "support/binary_run.h"

#include "support/files.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

run_outcome run_kelmovix(const std::string& args, const std::string& input, const std::string& env)
{
    const char* binary = std::getenv("KELMOVIX_BINARY");
    if (!binary)
        return {-1, "", "KELMOVIX_BINARY is not set"};
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("kelmovix_cli_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::string in = (dir / "in").string(), out = (dir / "out").string(), err = (dir / "err").string();
    std::FILE* file = std::fopen(in.c_str(), "wb");
    std::fwrite(input.data(), 1, input.size(), file);
    std::fclose(file);
    std::string command =
        env + " '" + std::string(binary) + "' " + args + " <'" + in + "' >'" + out + "' 2>'" + err + "'";
    int status = std::system(command.c_str());
    run_outcome outcome{WIFEXITED(status) ? WEXITSTATUS(status) : -1, read_file(out), read_file(err)};
    std::filesystem::remove_all(dir);
    return outcome;
}
