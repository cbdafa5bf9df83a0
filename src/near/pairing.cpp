/*
 * Pairs stations with structures in narrowing steps: a grid of the structures yields candidates, a
 * flat distance discards the clear misses, and the geodesic distance goes to the rule, whose
 * verdict decides what is kept. One radius per station, from search_km, drives both the grid query
 * and the flat test, so it must reach at least as far as anything kept would accept.
 */
#include "near/pairing.h"

#include "station/units.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// WGS84's semi-major axis and first eccentricity squared, km.
constexpr double equator_km = 6378.137;
constexpr double eccentricity2 = 0.00669437999014;

// The distance on the ellipsoid's tangent plane at the middle latitude, km: within a part in
// ten thousand of the geodesic over the tens of km a reach spans, so a candidate beyond
// reach by more than a thousandth needs no geodesic. Near the poles every candidate gets one.
bool surely_beyond(geo_point a, geo_point b, double reach_km)
{
    constexpr double radians = std::numbers::pi / 180.0;
    double mid = 0.5 * (a.lat_deg + b.lat_deg) * radians;
    if (std::abs(mid) > 89.0 * radians)
        return false;
    double w = 1.0 - eccentricity2 * std::sin(mid) * std::sin(mid);
    // The ellipsoid's two radii of curvature at the middle latitude, the second shrunk by the
    // cosine to the parallel's own radius; an angle in radians times either gives km. At the
    // equator the first is about 6335.4 km, or 110.57 km to a degree.
    double meridian_km = equator_km * (1.0 - eccentricity2) / (w * std::sqrt(w));
    double parallel_km = equator_km / std::sqrt(w) * std::cos(mid);
    // The remainder takes the short way round across the antimeridian: from 179.9 to -179.9 is
    // -359.8 degrees, which becomes 0.2.
    double east = std::remainder(b.lon_deg - a.lon_deg, 360.0) * radians * parallel_km;
    double north = (b.lat_deg - a.lat_deg) * radians * meridian_km;
    // The slack must exceed the flat distance's own error, or a pair within reach would be lost. A
    // reach of 10 km discards only beyond 10.011 km.
    return std::hypot(east, north) > reach_km * 1.001 + 0.001;
}

double search_km(const near_station& station, near_reach reach)
{
    double rule_km = rule_reach_km(station.freq_mhz, station.directional, station.position_accuracy_m);
    return reach == near_reach::textbook ? std::max(rule_km, dist_range.high) : rule_km;
}

bool kept(const near_pair& pair, near_reach reach)
{
    return pair.verdict.screening.near_enough || pair.verdict.distance_borderline ||
        (reach == near_reach::textbook && pair.geometry.distance_km <= dist_range.high);
}

} // namespace

std::vector<near_pair> pairs_within_reach(
    const std::vector<near_station>& stations, const std::vector<near_structure>& structures, near_reach reach)
{
    double widest_km = 0.0;
    for (const near_station& station : stations)
        widest_km = std::max(widest_km, search_km(station, reach));
    std::vector<geo_point> positions;
    positions.reserve(structures.size());
    for (const near_structure& structure : structures)
        positions.push_back(structure.position);
    // Cells as large as the widest reach keep every station's search to few rows.
    reach_grid grid(positions, widest_km);

    std::vector<near_pair> pairs;
    std::vector<std::uint32_t> found;
    for (std::uint32_t s = 0; s < stations.size(); s++) {
        const near_station& station = stations[s];
        double reach_km = search_km(station, reach);
        grid.candidates(station.position, reach_km, found);
        std::size_t first = pairs.size();
        for (std::uint32_t index : found) {
            const near_structure& structure = structures[index];
            if (surely_beyond(station.position, structure.position, reach_km))
                continue;
            pair_geometry geometry = geodesic_between(station.position, structure.position);
            near_pair pair{.station = s,
                .structure = index,
                .geometry = geometry,
                .verdict = judge_pair({.freq_mhz = station.freq_mhz,
                    .directional = station.directional,
                    .distance_km = geometry.distance_km,
                    .height_m = structure.height_m,
                    .position_accuracy_m = station.position_accuracy_m})};
            // Candidates slightly beyond reach still get here, so the verdict on the geodesic
            // distance has the last word.
            if (kept(pair, reach))
                pairs.push_back(pair);
        }
        // Sorts only the tail this station added, which leaves the stations' order alone. Equal
        // distances fall back to the structure's index, since std::sort keeps no order among
        // equals.
        std::sort(pairs.begin() + static_cast<std::ptrdiff_t>(first), pairs.end(),
            [](const near_pair& a, const near_pair& b) {
                return a.geometry.distance_km != b.geometry.distance_km
                    ? a.geometry.distance_km < b.geometry.distance_km
                    : a.structure < b.structure;
            });
    }
    return pairs;
}
