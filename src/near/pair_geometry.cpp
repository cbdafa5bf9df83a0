#include "near/pair_geometry.h"

#include <GeographicLib/Geodesic.hpp>

#include <cmath>

namespace {

// GeographicLib gives -180 to 180; adding 0 makes a due north of -0 print as 0.
double degrees_true(double azimuth)
{
    double bearing = std::fmod(azimuth, 360.0);
    if (bearing < 0.0)
        bearing += 360.0;
    return bearing >= 360.0 ? 0.0 : bearing + 0.0;
}

} // namespace

pair_geometry geodesic_between(geo_point station, geo_point structure)
{
    double metres, azimuth_out, azimuth_on_arrival;
    GeographicLib::Geodesic::WGS84().Inverse(station.lat_deg, station.lon_deg, structure.lat_deg,
        structure.lon_deg, metres, azimuth_out, azimuth_on_arrival);
    // The geodesic arrives heading away from the station; the way back is its reverse.
    return {.distance_km = metres / 1000.0,
        .bearing_from_station_deg = degrees_true(azimuth_out),
        .bearing_from_structure_deg = degrees_true(azimuth_on_arrival + 180.0)};
}
