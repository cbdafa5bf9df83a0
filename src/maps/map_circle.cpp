#include "maps/map_circle.h"

#include <GeographicLib/Geodesic.hpp>
#include <algorithm>
#include <cmath>

namespace {

// About a centimetre: finer than any position the inputs carry, and keeps the files small.
double rounded_deg(double deg)
{
    return std::round(deg * 1e7) / 1e7;
}

// The part of `ring` on one side of the meridian at `boundary` (unwrapped longitude), with
// the points where it crosses put on the meridian itself (Sutherland and Hodgman).
map_ring clipped(const map_ring& ring, double boundary, bool keep_west)
{
    auto inside = [&](const map_position& p) {
        return keep_west ? p.lon_deg <= boundary : p.lon_deg >= boundary;
    };
    map_ring part;
    for (std::size_t i = 0; i + 1 < ring.size(); ++i) {
        const map_position& from = ring[i];
        const map_position& to = ring[i + 1];
        if (inside(from))
            part.push_back(from);
        if (inside(from) != inside(to)) {
            double t = (boundary - from.lon_deg) / (to.lon_deg - from.lon_deg);
            part.push_back({boundary, from.lat_deg + t * (to.lat_deg - from.lat_deg)});
        }
    }
    if (!part.empty())
        part.push_back(part.front());
    return part;
}

map_ring shifted(map_ring ring, double by_deg)
{
    for (map_position& p : ring)
        p.lon_deg += by_deg;
    return ring;
}

} // namespace

std::vector<map_ring> map_circle(double lat_deg, double lon_deg, double radius_m)
{
    const GeographicLib::Geodesic& earth = GeographicLib::Geodesic::WGS84();
    // Azimuth falling from north through west makes the ring counter-clockwise on the map.
    // Each longitude is kept within 180 degrees of the one before, so the ring is continuous
    // even where it passes the antimeridian.
    map_ring ring;
    double previous_lon = lon_deg;
    for (int step = 0; step < map_circle_steps; ++step) {
        double azimuth = -360.0 * step / map_circle_steps;
        double lat = 0, lon = 0;
        earth.Direct(lat_deg, lon_deg, azimuth, radius_m, lat, lon);
        lon = previous_lon + std::remainder(lon - previous_lon, 360.0);
        ring.push_back({rounded_deg(lon), rounded_deg(lat)});
        previous_lon = lon;
    }
    // A ring round a pole comes back a whole turn away from where it began.
    double closing_lon = previous_lon + std::remainder(ring.front().lon_deg - previous_lon, 360.0);
    if (std::abs(closing_lon - ring.front().lon_deg) > 180)
        return {};
    ring.push_back(ring.front());

    auto [west, east] = std::minmax_element(ring.begin(), ring.end(),
        [](const map_position& a, const map_position& b) { return a.lon_deg < b.lon_deg; });
    if (east->lon_deg > 180)
        return {clipped(ring, 180, true), shifted(clipped(ring, 180, false), -360)};
    if (west->lon_deg < -180)
        return {clipped(ring, -180, false), shifted(clipped(ring, -180, true), 360)};
    return {ring};
}
