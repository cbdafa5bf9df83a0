// The map as KML 2.2, as Google Earth and QGIS open it.
#pragma once

#include "maps/map_features.h"

#include <string>

// One Document: a folder of structures whose style shows whether notice is required,
// their values as ExtendedData, and a folder of stations, each a Placemark with its
// notice circles.
std::string map_kml(const map_contents& contents);

// The same a piece at a time, for a map written as its rows are done.
std::string map_kml_begin();
std::string map_kml_placemarks(const map_structure& structure);
std::string map_kml_stations_begin();
std::string map_kml_placemarks(const map_station& station);
std::string map_kml_end();
