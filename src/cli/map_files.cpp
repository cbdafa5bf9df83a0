#include "cli/map_files.h"

#include "cli/map_geojson.h"
#include "cli/map_kml.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

std::string written(const std::string& path, const std::string& text)
{
    std::string beside = path + ".kelmovix-" + std::to_string(getpid());
    std::FILE* file = std::fopen(beside.c_str(), "wb");
    if (!file)
        return "cannot write " + path + ": " + std::strerror(errno);
    int fault = 0;
    if (std::fwrite(text.data(), 1, text.size(), file) != text.size() || std::fflush(file) != 0 ||
        fsync(fileno(file)) != 0)
        fault = errno;
    if (std::fclose(file) != 0 && fault == 0)
        fault = errno;
    if (fault == 0 && std::rename(beside.c_str(), path.c_str()) != 0)
        fault = errno;
    if (fault == 0)
        return "";
    std::remove(beside.c_str());
    return "cannot write " + path + ": " + std::strerror(fault);
}

} // namespace

std::string map_write_files(const map_paths& paths, const map_contents& contents)
{
    std::string error;
    if (!paths.geojson.empty())
        error = written(paths.geojson, map_geojson(contents));
    if (error.empty() && !paths.kml.empty())
        error = written(paths.kml, map_kml(contents));
    return error;
}
