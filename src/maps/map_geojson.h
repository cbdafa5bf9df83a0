// The map as GeoJSON (RFC 7946), as QGIS and geojson.io open it.
#pragma once

#include "maps/map_features.h"

#include <string>

// One FeatureCollection: each structure a Point whose `marker-color` shows whether notice
// is required, each station a Point and its notice circles Polygons (MultiPolygons where
// cut at the antimeridian). Ends in a newline.
std::string map_geojson(const map_contents& contents);

// The same a piece at a time, for a map written as its rows are done: the beginning, the
// features of one station or one structure (a line each, joined by ",\n"; the writer puts
// ",\n" between two calls' features), and the end.
std::string map_geojson_begin();
std::string map_geojson_features(const map_station& station);
std::string map_geojson_features(const map_structure& structure);
std::string map_geojson_end();
