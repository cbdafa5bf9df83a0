// The 1.30002 criteria as the model gives them, against wavelengths worked out here from
// 299.7 m at 1 MHz.
#include "model/screening.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

struct limits_case {
    double freq;
    double nd_km, da_km; // one wavelength; the lesser of ten wavelengths and 3 km
};

// Ten wavelengths reach 3 km at 0.999 MHz, so the rows on either side of 1 MHz catch the change:
// 2.997 / 0.999 = 3.0, while 2.997 / 1.001 is about 2.994.
const limits_case limits_cases[] = {
    {0.54, 0.2997 / 0.54, 3.0},
    {0.999, 0.2997 / 0.999, 3.0},
    {1.001, 0.2997 / 1.001, 2.997 / 1.001},
    {1.7, 0.2997 / 1.7, 2.997 / 1.7},
};

TEST(ScreeningRules, DistanceLimitsFollowTheWavelengthAndTheDirectionalCap)
{
    for (const limits_case& c : limits_cases) {
        SCOPED_TRACE(c.freq);
        // 0.1 km and 90 degrees lie within both rules at each of these frequencies, so `applies`
        // must hold throughout.
        fcc_screening nd = screen_non_directional(c.freq, 0.1, 90.0);
        fcc_screening da = screen_directional(c.freq, 0.1, 90.0);
        EXPECT_NEAR(nd.distance_limit_km, c.nd_km, 1e-12);
        EXPECT_NEAR(da.distance_limit_km, c.da_km, 1e-12);
        // The height limits stay the same at each frequency; the distance limits alone move.
        EXPECT_EQ(nd.height_limit_deg, 60.0);
        EXPECT_EQ(da.height_limit_deg, 36.0);
        EXPECT_TRUE(nd.applies && da.applies) << "tall and close";
    }
}

// `nd` and `da` are the answers expected of the non-directional and the directional rule.
struct applies_case {
    const char* label;
    double dist_km, height_deg;
    bool nd, da;
};

// At 1 MHz: one wavelength is 0.2997 km, ten 2.997 km.
const applies_case applies_cases[] = {
    {"on the one-wavelength bound, just over 60 deg", 0.2997, 60.001, true, true},
    {"on the one-wavelength bound, exactly 60 deg", 0.2997, 60.0, false, true},
    {"just past one wavelength", 0.2998, 90.0, false, true},
    {"on the ten-wavelength bound, just over 36 deg", 2.997, 36.001, false, true},
    {"on the ten-wavelength bound, exactly 36 deg", 2.997, 36.0, false, false},
    {"just past ten wavelengths", 2.998, 90.0, false, false},
};

TEST(ScreeningRules, BoundsOfDistanceAreIncludedAndBoundsOfHeightAreNot)
{
    for (const applies_case& c : applies_cases) {
        SCOPED_TRACE(c.label);
        // The first row needs the model's own limit at 1 MHz to come out no lower than the literal
        // 0.2997, so reordering its arithmetic can fail here by a rounding.
        EXPECT_EQ(screen_non_directional(1.0, c.dist_km, c.height_deg).applies, c.nd);
        EXPECT_EQ(screen_directional(1.0, c.dist_km, c.height_deg).applies, c.da);
    }
}

TEST(Ripple, IsTheTextbookBoundOfTheFieldRatio)
{
    // A ratio of 0.0373 gives about 0.33 dB.
    EXPECT_DOUBLE_EQ(ripple_db(37.25881162263451, 1000.0), -20.0 * std::log10(1.0 - 0.03725881162263451));
    EXPECT_NEAR(ripple_db(206.0, 1000.0), 2.0, 0.01) << "a fifth of the field dips the pattern by 2 dB";
    EXPECT_EQ(ripple_db(0.0, 1000.0), 0.0);
    EXPECT_TRUE(std::isinf(ripple_db(1000.0, 1000.0)));
    // Above a ratio of 1 the logarithm's argument would be negative and give NaN, so the infinite
    // result has to be chosen before the formula is used.
    EXPECT_TRUE(std::isinf(ripple_db(1500.0, 1000.0)));
}

} // namespace
