#include "near/pairing.h"

#include "station/units.h"

#include <algorithm>

namespace {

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
    reach_grid grid(positions, widest_km);

    std::vector<near_pair> pairs;
    std::vector<std::uint32_t> found;
    for (std::uint32_t s = 0; s < stations.size(); s++) {
        const near_station& station = stations[s];
        grid.candidates(station.position, search_km(station, reach), found);
        std::size_t first = pairs.size();
        for (std::uint32_t index : found) {
            const near_structure& structure = structures[index];
            pair_geometry geometry = geodesic_between(station.position, structure.position);
            near_pair pair{.station = s,
                .structure = index,
                .geometry = geometry,
                .verdict = judge_pair({.freq_mhz = station.freq_mhz,
                    .directional = station.directional,
                    .distance_km = geometry.distance_km,
                    .height_m = structure.height_m,
                    .position_accuracy_m = station.position_accuracy_m})};
            if (kept(pair, reach))
                pairs.push_back(pair);
        }
        std::sort(pairs.begin() + static_cast<std::ptrdiff_t>(first), pairs.end(),
            [](const near_pair& a, const near_pair& b) {
                return a.geometry.distance_km != b.geometry.distance_km
                    ? a.geometry.distance_km < b.geometry.distance_km
                    : a.structure < b.structure;
            });
    }
    return pairs;
}
