// The map as GeoJSON (RFC 7946), as QGIS and geojson.io open it.
#pragma once

#include "cli/map_features.h"

#include <string>

// One FeatureCollection: each station a Point and its notice circles Polygons (MultiPolygons
// where cut at the antimeridian), each structure a Point whose `marker-color` shows whether
// notice is required. Ends in a newline.
std::string map_geojson(const map_contents& contents);
