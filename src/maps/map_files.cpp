/*
 * Streams a batch's maps to a GeoJSON file, a KML file or both. open() writes each beginning,
 * structures go straight out as they are added, and stations wait in memory until close() writes
 * them after the last structure. open() has to come first, as a structure added while neither map
 * is open is dropped.
 */
#include "maps/map_files.h"

#include "maps/map_geojson.h"
#include "maps/map_kml.h"

std::string map_output::open(const map_paths& paths)
{
    const std::pair<file*, const std::string*> maps[] = {{&geojson_, &paths.geojson}, {&kml_, &paths.kml}};
    for (auto [map, path] : maps) {
        if (path->empty())
            continue;
        std::string failure = map->out.open(*path);
        if (!failure.empty())
            return failure;
        // Set only once the file has opened, so add() and close() pass over a map with no path.
        map->open = true;
    }
    if (geojson_.open)
        geojson_.out.write(map_geojson_begin());
    if (kml_.open)
        kml_.out.write(map_kml_begin());
    return "";
}

void map_output::add(const map_structure& structure)
{
    if (geojson_.open) {
        geojson_.out.write((geojson_.first_feature ? "" : ",\n") + map_geojson_features(structure));
        geojson_.first_feature = false;
    }
    if (kml_.open)
        kml_.out.write(map_kml_placemarks(structure));
}

void map_output::add(map_station station)
{
    // The name is not compared: a second station with equal position and wavelength is dropped,
    // and the first keeps its name and properties.
    if (stations_seen_.insert({station.lat_deg, station.lon_deg, station.wavelength_m}).second)
        stations_.push_back(std::move(station));
}

std::string map_output::close()
{
    std::string error;
    if (geojson_.open) {
        std::string stations;
        for (const map_station& station : stations_) {
            // Still true when no structure came, so the first station then gets no leading comma.
            stations += (geojson_.first_feature ? "" : ",\n") + map_geojson_features(station);
            geojson_.first_feature = false;
        }
        geojson_.out.write(stations + map_geojson_end());
        error = geojson_.out.finish();
    }
    if (kml_.open) {
        std::string stations = map_kml_stations_begin();
        for (const map_station& station : stations_)
            stations += map_kml_placemarks(station);
        kml_.out.write(stations + map_kml_end());
        // Finished even when the GeoJSON failed, whose cause is the one returned.
        std::string kml_error = kml_.out.finish();
        if (error.empty())
            error = kml_error;
    }
    return error;
}
