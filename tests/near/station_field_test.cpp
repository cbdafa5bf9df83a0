#include "near/station_field.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

TEST(StationField, NonDirectionalIsTheRmsAt1kWScaledToThePower)
{
    station_field field({.directional = false, .rms_mv_m = 282.0, .power_kw = 4.0, .towers = {}});
    EXPECT_DOUBLE_EQ(*field.toward(0.0), 564.0);
    EXPECT_DOUBLE_EQ(*field.toward(271.5), 564.0);
}

// Two equal towers a quarter wave apart on a north line, the north one 90 degrees behind:
// all the field goes north and none south, and the pattern's RMS is the database's.
TEST(StationField, DirectionalFollowsTheArrayPatternAtItsRms)
{
    std::vector<array_element> towers = {
        {.field_ratio = 1.0, .phase_deg = 0.0, .spacing_deg = 0.0, .orientation_deg = 0.0, .ref = array_ref::origin},
        {.field_ratio = 1.0, .phase_deg = -90.0, .spacing_deg = 90.0, .orientation_deg = 0.0, .ref = array_ref::origin},
    };
    station_field field({.directional = true, .rms_mv_m = 500.0, .power_kw = 5.0, .towers = towers});
    EXPECT_NEAR(*field.toward(180.0), 0.0, 1e-9);
    double squares = 0.0, north = *field.toward(0.0);
    for (int azimuth = 0; azimuth < 360; azimuth++) {
        double e = *field.toward(azimuth);
        squares += e * e;
        EXPECT_LE(e, north + 1e-9);
    }
    EXPECT_NEAR(std::sqrt(squares / 360.0), 500.0, 1e-6);
}

TEST(StationField, DirectionalWithoutTowersHasNoField)
{
    station_field field({.directional = true, .rms_mv_m = 500.0, .power_kw = 5.0, .towers = {}});
    EXPECT_FALSE(field.toward(10.0).has_value());
}

} // namespace
