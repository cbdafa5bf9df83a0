#include "near/reach_grid.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// The shortest a degree of latitude is on WGS84 (at the equator, a (1 - e^2) pi / 180 =
// 110.574 km), and a degree of longitude at the equator (a pi / 180 = 111.319 km), each
// rounded down: a path of s km moves no more than s / 110.57 degrees of latitude, and at
// latitude phi no more than s / (111.31 cos phi) of longitude, since N >= a.
constexpr double least_km_per_lat_deg = 110.57;
constexpr double equator_km_per_lon_deg = 111.31;

double radians(double deg)
{
    return deg * std::numbers::pi / 180.0;
}

} // namespace

reach_grid::reach_grid(const std::vector<geo_point>& points, double cell_km)
    : cell_deg(std::max(cell_km, 0.001) / least_km_per_lat_deg),
      rows(static_cast<std::int32_t>(std::ceil(180.0 / cell_deg)) + 1),
      cols(static_cast<std::int32_t>(std::ceil(360.0 / cell_deg)))
{
    entries.reserve(points.size());
    for (std::uint32_t i = 0; i < points.size(); i++)
        entries.push_back({row_of(points[i].lat_deg), col_of(points[i].lon_deg), i});
    std::sort(entries.begin(), entries.end(), [](const cell_entry& a, const cell_entry& b) {
        return a.row != b.row ? a.row < b.row : a.col != b.col ? a.col < b.col : a.index < b.index;
    });
}

std::int32_t reach_grid::row_of(double lat_deg) const
{
    auto row = static_cast<std::int32_t>(std::floor((lat_deg + 90.0) / cell_deg));
    return std::clamp(row, 0, rows - 1);
}

std::int32_t reach_grid::col_of(double lon_deg) const
{
    double east = std::fmod(lon_deg + 180.0, 360.0);
    if (east < 0.0)
        east += 360.0;
    auto col = static_cast<std::int32_t>(std::floor(east / cell_deg));
    return std::clamp(col, 0, cols - 1);
}

void reach_grid::add_span(std::int32_t row, std::int32_t col_low, std::int32_t col_high,
    std::vector<std::uint32_t>& found) const
{
    auto at = std::lower_bound(entries.begin(), entries.end(), cell_entry{row, col_low, 0},
        [](const cell_entry& a, const cell_entry& b) { return a.row != b.row ? a.row < b.row : a.col < b.col; });
    for (; at != entries.end() && at->row == row && at->col <= col_high; ++at)
        found.push_back(at->index);
}

void reach_grid::candidates(geo_point at, double reach_km, std::vector<std::uint32_t>& found) const
{
    found.clear();
    double lat_span = reach_km / least_km_per_lat_deg;
    double south = at.lat_deg - lat_span, north = at.lat_deg + lat_span;
    double poleward = std::min(std::max(std::abs(south), std::abs(north)), 90.0);
    double parallel_km = equator_km_per_lon_deg * std::cos(radians(poleward));
    // Within the reach of a pole, or where the reach spans half a parallel, every longitude.
    bool every_col = parallel_km <= 0.0 || reach_km / parallel_km >= 180.0;
    double lon_span = every_col ? 180.0 : reach_km / parallel_km;
    std::int32_t col_low = col_of(at.lon_deg - lon_span), col_high = col_of(at.lon_deg + lon_span);
    for (std::int32_t row = row_of(south); row <= row_of(north); row++) {
        if (every_col)
            add_span(row, 0, cols - 1, found);
        else if (col_low <= col_high)
            add_span(row, col_low, col_high, found);
        else {
            // Across the antimeridian: the east end of the columns and then the west.
            add_span(row, col_low, cols - 1, found);
            add_span(row, 0, col_high, found);
        }
    }
}
