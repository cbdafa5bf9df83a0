// Distances and azimuths against geodesics that GeographicLib's documentation works out.
#include "cases/geodesic.h"

#include <gtest/gtest.h>

namespace {

struct geodesic_case {
    const char* label;
    // Decimal degrees, west negative; the table works out degrees, minutes and seconds in place.
    double lat1, lon1, lat2, lon2;
    // The azimuth runs clockwise from north up to 360, so due west is 270 and not -90.
    double km, azimuth;
};

TEST(Geodesic, MatchesTheDocumentedInverseProblems)
{
    const geodesic_case cases[] = {
        {"JFK to LHR", 40.6, -73.8, 51.6, -0.5, 5551.759400319, 51.198882845},
        {"JFK to Changi", 40.0 + 38.0 / 60 + 23.0 / 3600, -(73.0 + 46.0 / 60 + 44.0 / 3600),
            1.0 + 21.0 / 60 + 33.0 / 3600, 103.0 + 59.0 / 60 + 22.0 / 3600, 15347.628,
            3.0 + 18.0 / 60 + 29.9 / 3600},
        {"one minute due west on the equator", 0.0, 0.0, 0.0, -1.0 / 60, 1.855324846, 270.0},
    };
    for (const geodesic_case& c : cases) {
        SCOPED_TRACE(c.label);
        geodesic_line line = station_to_structure(c.lat1, c.lon1, c.lat2, c.lon2);
        // A metre of slack in the distance and 0.36 arc seconds in the azimuth, wide enough for
        // the rounding of the documented figures.
        EXPECT_NEAR(line.distance_km, c.km, 0.001);
        EXPECT_NEAR(line.azimuth_deg, c.azimuth, 0.0001);
    }
}

} // namespace
