/*
 * Works out default paths for the datum program and its cache from the running executable's place
 * and the environment.
 */
#include "fcc/datum_program.h"

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace fcc {

namespace fs = std::filesystem;

std::string default_datum_program()
{
    std::error_code error;
    fs::path self = fs::read_symlink("/proc/self/exe", error);
    fs::path dir = error ? fs::path("/usr/bin") : self.parent_path();
    fs::path beside = dir / "kelmovix-datum";
    if (::access(beside.c_str(), X_OK) == 0)
        return beside.string();
    // From /usr/bin this gives /usr/libexec/kelmovix/kelmovix-datum. It is returned without a
    // test, so a missing program shows only when it is run.
    return (dir.parent_path() / "libexec" / "kelmovix" / "kelmovix-datum").string();
}

std::string default_datum_cache_dir()
{
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    if (xdg && xdg[0] == '/')
        return (fs::path(xdg) / "kelmovix").string();
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/')
        return (fs::path(home) / ".cache" / "kelmovix").string();
    return "";
}

} // namespace fcc
