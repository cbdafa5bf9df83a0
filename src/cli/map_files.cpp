/*
 * Writes a batch's structures and stations to a GeoJSON and a KML file as they come in. Opening
 * creates a working file beside each target; structures are written at once, while stations are
 * gathered without repeats and written at closing. A failed write is remembered and reported at
 * closing, when each complete file is renamed over its target. An output destroyed before that
 * removes its working files and leaves the targets as they were.
 */
#include "cli/map_files.h"

#include "cli/map_geojson.h"
#include "cli/map_kml.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {

// In the target's own directory, so that the rename stays within one file system. The process id
// keeps two runs apart: `a.kml` in process 42 gives `a.kml.kelmovix-42`.
std::string beside(const std::string& path)
{
    return path + ".kelmovix-" + std::to_string(getpid());
}

} // namespace

map_output::~map_output()
{
    // A stream is set only between open and finish, so a map already in place is not touched.
    for (file* map : {&geojson_, &kml_})
        if (map->stream) {
            std::fclose(map->stream);
            std::remove(map->beside.c_str());
        }
}

std::string map_output::open(const map_paths& paths)
{
    const std::pair<file*, const std::string*> maps[] = {{&geojson_, &paths.geojson}, {&kml_, &paths.kml}};
    for (auto [map, path] : maps) {
        if (path->empty())
            continue;
        map->path = *path;
        map->beside = beside(*path);
        map->stream = std::fopen(map->beside.c_str(), "wb");
        // If the second map fails here, the first one's stream stays open, and the destructor
        // removes its file.
        if (!map->stream)
            return "cannot write " + *path + ": " + std::strerror(errno);
    }
    if (geojson_.stream)
        write(geojson_, map_geojson_begin());
    if (kml_.stream)
        write(kml_, map_kml_begin());
    return "";
}

void map_output::write(file& map, const std::string& text)
{
    // After the first fault nothing more is written, which keeps its cause; EIO stands in when
    // errno is 0.
    if (map.fault == 0 && std::fwrite(text.data(), 1, text.size(), map.stream) != text.size())
        map.fault = errno ? errno : EIO;
}

void map_output::add(const map_structure& structure)
{
    if (geojson_.stream) {
        // The comma goes before each feature but the first, so that the list never ends in one.
        write(geojson_, (geojson_.first_feature ? "" : ",\n") + map_geojson_features(structure));
        geojson_.first_feature = false;
    }
    if (kml_.stream)
        write(kml_, map_kml_placemarks(structure));
}

void map_output::add(map_station station)
{
    // A station repeats only when position and wavelength are both exactly equal: two frequencies
    // at one site stay two stations.
    if (stations_seen_.insert({station.lat_deg, station.lon_deg, station.wavelength_m}).second)
        stations_.push_back(std::move(station));
}

std::string map_output::finish(file& map, const std::string& text)
{
    write(map, text);
    // The data is forced to disk before the rename, so that a complete file never gives way to one
    // still unwritten.
    if (map.fault == 0 && (std::fflush(map.stream) != 0 || fsync(fileno(map.stream)) != 0))
        map.fault = errno;
    if (std::fclose(map.stream) != 0 && map.fault == 0)
        map.fault = errno;
    // Cleared even after a fault, or the destructor would close the stream a second time.
    map.stream = nullptr;
    if (map.fault == 0 && std::rename(map.beside.c_str(), map.path.c_str()) != 0)
        map.fault = errno;
    if (map.fault == 0)
        return "";
    std::remove(map.beside.c_str());
    return "cannot write " + map.path + ": " + std::strerror(map.fault);
}

std::string map_output::close()
{
    std::string error;
    if (geojson_.stream) {
        std::string stations;
        for (const map_station& station : stations_) {
            // Carries on the structures' comma rule: with no structure written, the first station
            // gets no comma.
            stations += (geojson_.first_feature ? "" : ",\n") + map_geojson_features(station);
            geojson_.first_feature = false;
        }
        error = finish(geojson_, stations + map_geojson_end());
    }
    if (kml_.stream) {
        std::string stations = map_kml_stations_begin();
        for (const map_station& station : stations_)
            stations += map_kml_placemarks(station);
        // The KML is finished even when the GeoJSON failed; the first error is the one returned.
        std::string kml_error = finish(kml_, stations + map_kml_end());
        if (error.empty())
            error = kml_error;
    }
    return error;
}
