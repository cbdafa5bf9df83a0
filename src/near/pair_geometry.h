// Distance and bearing both ways between a station and a structure, along the geodesic.
#pragma once

#include "near/reach_grid.h"

struct pair_geometry {
    double distance_km;
    // Degrees true, 0 up to but not including 360: from the station toward the structure,
    // and from the structure back toward the station.
    double bearing_from_station_deg, bearing_from_structure_deg;
};

// On WGS84, which NAD83 is taken as.
pair_geometry geodesic_between(geo_point station, geo_point structure);
