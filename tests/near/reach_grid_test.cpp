/*
 * Checks a point grid's candidate search against distances on the WGS84 ellipsoid. The
 * parameterised test scatters points round a centre, asks the grid about some of those same points
 * and compares each answer with a pass over the whole list. A plain test covers the other side,
 * that distant points stay out. Candidates are indices into the vector the grid was built from, so
 * the order of that vector matters to both.
 */
#include "near/reach_grid.h"

#include <GeographicLib/Geodesic.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

namespace {

const GeographicLib::Geodesic& wgs84 = GeographicLib::Geodesic::WGS84();

double geodesic_km(geo_point a, geo_point b)
{
    double metres;
    wgs84.Inverse(a.lat_deg, a.lon_deg, b.lat_deg, b.lon_deg, metres);
    return metres / 1000.0;
}

// Points scattered round `centre` out to `out_km`, in every direction.
std::vector<geo_point> scattered(geo_point centre, double out_km, int count, unsigned seed)
{
    std::mt19937 random(seed);
    // The share is uniform in distance, not in area, so points crowd toward the centre: half of
    // them fall in the inner quarter of the disc.
    std::uniform_real_distribution<double> azimuth(-180.0, 180.0), share(0.0, 1.0);
    std::vector<geo_point> points;
    for (int i = 0; i < count; i++) {
        geo_point p;
        wgs84.Direct(centre.lat_deg, centre.lon_deg, azimuth(random), share(random) * out_km * 1000.0,
            p.lat_deg, p.lon_deg);
        points.push_back(p);
    }
    return points;
}

struct grid_case {
    const char* label;
    geo_point centre;
    double reach_km, cell_km;
};

class ReachGrid : public testing::TestWithParam<grid_case> {};

// The grid may hand back more than the reach holds, never less.
TEST_P(ReachGrid, EveryPointWithinReachIsACandidate)
{
    const grid_case& c = GetParam();
    // Scattering to three times the reach puts points on both sides of the limit, for example out
    // to 9 km for a 3 km reach.
    std::vector<geo_point> points = scattered(c.centre, 3.0 * c.reach_km, 4000, 7);
    reach_grid grid(points, c.cell_km);
    for (int probe = 0; probe < 40; probe++) {
        // The last index is 39 * 97 = 3783, inside the 4000 points; more than 42 probes would run
        // past the end.
        geo_point at = points[static_cast<std::size_t>(probe) * 97];
        std::vector<std::uint32_t> found;
        grid.candidates(at, c.reach_km, found);
        std::set<std::uint32_t> candidates(found.begin(), found.end());
        EXPECT_EQ(candidates.size(), found.size()) << "a point handed back twice";
        for (std::uint32_t i = 0; i < points.size(); i++) {
            if (geodesic_km(at, points[i]) <= c.reach_km) {
                EXPECT_TRUE(candidates.count(i)) << "point " << i << " at " << geodesic_km(at, points[i])
                                                 << " km is missing";
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Places, ReachGrid,
    testing::Values(grid_case{"mid_latitudes", {40.0, -75.0}, 3.0, 3.0},
        grid_case{"reach_wider_than_cells", {35.0, -100.0}, 16.1, 3.0},
        grid_case{"across_the_antimeridian", {52.0, 179.99}, 3.0, 3.0},
        grid_case{"at_the_equator", {0.0, 0.0}, 3.0, 3.0},
        grid_case{"near_the_north_pole", {89.99, 30.0}, 3.0, 3.0},
        grid_case{"near_the_south_pole", {-89.995, -120.0}, 16.1, 16.1},
        grid_case{"high_latitude_narrow_parallels", {71.0, -156.0}, 3.0, 3.0}),
    [](const testing::TestParamInfo<grid_case>& info) { return std::string(info.param.label); });

// What makes the pairing cost the pairs: far points are never looked at.
TEST(ReachGridCost, PointsFarBeyondTheReachAreNotCandidates)
{
    // The other three points lie about 22, 26 and 11 km away, so even the nearest is more than
    // three 3 km cells off.
    std::vector<geo_point> points = {{40.0, -75.0}, {40.2, -75.0}, {40.0, -74.7}, {39.9, -75.0}};
    reach_grid grid(points, 3.0);
    std::vector<std::uint32_t> found;
    grid.candidates({40.0, -75.0}, 3.0, found);
    EXPECT_EQ(found, std::vector<std::uint32_t>{0});
}

} // namespace
