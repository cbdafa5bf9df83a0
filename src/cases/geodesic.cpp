#include "cases/geodesic.h"

#include "station/units.h"

#include <GeographicLib/Geodesic.hpp>

geodesic_line station_to_structure(double station_lat, double station_lon, double lat, double lon)
{
    double metres, azimuth, final_azimuth;
    GeographicLib::Geodesic::WGS84().Inverse(
        station_lat, station_lon, lat, lon, metres, azimuth, final_azimuth);
    // GeographicLib gives -180 to 180; degrees true run from 0.
    if (azimuth < 0.0)
        azimuth += 360.0;
    // Due north can come back as -0, which prints as "-0.0": adding 0 makes it +0.
    return {km_from_m(metres), azimuth + 0.0};
}
