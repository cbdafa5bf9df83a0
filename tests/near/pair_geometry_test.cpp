/*
 * Checks the distance and the two bearings between a station and a structure, first against a
 * published geodesic and then against the same pair taken the other way round. The reversed call
 * serves as the reference for the bearing back, so the directed cases need no worked figures of
 * their own.
 */
#include "near/pair_geometry.h"

#include <GeographicLib/Geodesic.hpp>
#include <gtest/gtest.h>

namespace {

// GeographicLib's documented inverse example, JFK to LHR (GeodSolve -i: 40.6 -73.8 51.6 -0.5
// gives 51.198882845 107.821776735 5551759.400).
TEST(PairGeometry, GivesTheDocumentedGeodesicWithTheBearingBack)
{
    pair_geometry g = geodesic_between({40.6, -73.8}, {51.6, -0.5});
    EXPECT_NEAR(g.distance_km, 5551.759400, 1e-6);
    EXPECT_NEAR(g.bearing_from_station_deg, 51.198882845, 1e-9);
    // GeodSolve's second azimuth points onward, away from the first point; turned by 180 degrees
    // it looks back, at 287.82.
    EXPECT_NEAR(g.bearing_from_structure_deg, 107.821776735 + 180.0, 1e-9);
}

struct bearing_case {
    const char* label;
    geo_point station, structure;
};

// Holds no state; it only ties the tests to their parameter type.
class PairBearings : public testing::TestWithParam<bearing_case> {};

// The bearing back is the structure's own initial azimuth toward the station, and both are
// degrees true from 0 up to but not including 360.
TEST_P(PairBearings, TheBearingBackIsTheReverseGeodesicsStart)
{
    const bearing_case& c = GetParam();
    pair_geometry there = geodesic_between(c.station, c.structure);
    pair_geometry back = geodesic_between(c.structure, c.station);
    EXPECT_NEAR(there.bearing_from_structure_deg, back.bearing_from_station_deg, 1e-9);
    EXPECT_NEAR(there.distance_km, back.distance_km, 1e-9);
    for (double bearing : {there.bearing_from_station_deg, there.bearing_from_structure_deg}) {
        EXPECT_GE(bearing, 0.0);
        EXPECT_LT(bearing, 360.0);
        // -0.0 passes both comparisons above, yet would print with a minus sign.
        EXPECT_FALSE(std::signbit(bearing));
    }
}

// The labels become part of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Directions, PairBearings,
    testing::Values(bearing_case{"due_north", {38.5, -97.75}, {38.51, -97.75}},
        bearing_case{"due_south", {38.51, -97.75}, {38.5, -97.75}},
        bearing_case{"north_west", {39.0, -96.0}, {39.01, -96.02}},
        bearing_case{"across_the_antimeridian", {52.0, 179.9995}, {52.0, -179.9995}}),
    [](const testing::TestParamInfo<bearing_case>& info) { return std::string(info.param.label); });

} // namespace
