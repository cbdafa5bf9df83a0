// Geodesic circles on the WGS84 ellipsoid as the rings of map polygons.
#pragma once

#include <vector>

struct map_position {
    double lon_deg; // longitude first, as GeoJSON and KML write positions
    double lat_deg;
};
using map_ring = std::vector<map_position>;

// How many equal steps of azimuth a circle is drawn with.
inline constexpr int map_circle_steps = 360;

// The circle of `radius_m` around a centre, each point by the direct geodesic problem, as
// closed counter-clockwise rings with longitudes in -180 to 180: one ring, or two where the
// circle crosses the antimeridian and is cut there. None where it goes round a pole.
std::vector<map_ring> map_circle(double lat_deg, double lon_deg, double radius_m);
