// The map as KML 2.2, as Google Earth and QGIS open it.
#pragma once

#include "cli/map_features.h"

#include <string>

// One Document: a folder of stations, each a Placemark with its notice circles, and a
// folder of structures whose style shows whether notice is required, their values as
// ExtendedData.
std::string map_kml(const map_contents& contents);
