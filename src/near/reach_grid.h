// Positions on the WGS84 ellipsoid kept in cells of equal degrees and found again by a reach
// in km, so that pairing many stations with many structures costs what the pairs cost.
#pragma once

#include <cstdint>
#include <vector>

// Degrees, negative west and south.
struct geo_point {
    double lat_deg, lon_deg;
};

class reach_grid {
public:
    // `cell_km` is the side of a cell along a meridian; a reach of about that size searches
    // a few cells.
    reach_grid(const std::vector<geo_point>& points, double cell_km);

    // Replaces `found` with the indices of the points that may lie within `reach_km` of `at`:
    // every point that does is among them, wherever `at` is (near a pole or across the
    // antimeridian too).
    void candidates(geo_point at, double reach_km, std::vector<std::uint32_t>& found) const;

private:
    struct cell_entry {
        std::int32_t row, col;
        std::uint32_t index;
    };
    std::int32_t row_of(double lat_deg) const;
    std::int32_t col_of(double lon_deg) const;
    void add_span(std::int32_t row, std::int32_t col_low, std::int32_t col_high,
        std::vector<std::uint32_t>& found) const;

    double cell_deg;
    std::int32_t rows, cols;
    std::vector<cell_entry> entries; // by row, then column
};
