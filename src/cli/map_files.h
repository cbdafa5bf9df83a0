// The batch's maps written to their files.
#pragma once

#include "cli/map_features.h"

#include <string>

struct map_paths {
    std::string geojson; // empty: not asked for
    std::string kml;
};

// Each map asked for, written beside its name and renamed into place once complete, so
// that a failed write leaves what was there. Returns the first cause of a failure, "" when
// every map is in place.
std::string map_write_files(const map_paths& paths, const map_contents& contents);
