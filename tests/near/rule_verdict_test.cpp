/*
 * Checks how judge_pair decides whether a notice applies from limits counted in wavelengths, and
 * when it marks a limit as borderline. A table puts values on both sides of each limit, for
 * directional and non-directional stations. Two things make a result borderline: the rounded 300/f
 * wavelength giving another answer, and a distance nearer to the limit than the position accuracy.
 * Further tests fix the reported wavelength and height, and the reach that has to cover the
 * borderline distances too.
 */
#include "near/rule_verdict.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// At 1 MHz the physical wavelength is 299.792458 m and the rounded one 300 m: one wavelength
// 0.299792 km against 0.3 km, ten 2.99792 km against 3 km (the cap), 60 degrees 49.9654 m
// against 50 m and 36 degrees 29.9792 m against 30 m. At 0.9 MHz ten wavelengths (3.331 km)
// pass the 3 km cap whichever is taken.
struct verdict_case {
    const char* label;
    double freq_mhz;
    bool directional;
    // Distance is in kilometres but accuracy in metres, so an accuracy of 11.0 moves a distance by
    // 0.011 km.
    double distance_km, height_m, accuracy_m;
    bool notice, distance_borderline, height_borderline;
};

class RuleVerdict : public testing::TestWithParam<verdict_case> {};

TEST_P(RuleVerdict, MatchesTheHandCountedThresholds)
{
    const verdict_case& c = GetParam();
    rule_verdict v = judge_pair({.freq_mhz = c.freq_mhz,
        .directional = c.directional,
        .distance_km = c.distance_km,
        .height_m = c.height_m,
        .position_accuracy_m = c.accuracy_m});
    EXPECT_EQ(v.screening.applies, c.notice);
    EXPECT_EQ(v.distance_borderline, c.distance_borderline);
    EXPECT_EQ(v.height_borderline, c.height_borderline);
    EXPECT_STREQ(v.paragraph, c.directional ? "1.30002(b)" : "1.30002(a)");
}

// With 11 m accuracy the limit is 0.299792 km: 0.2990 is 0.8 m inside and 0.3050 is 5.2 m outside,
// both borderline, while 0.3200 is 20 m outside and is not. Equality differs between the two
// limits: a distance on the limit is in, a height on it is not taller.
INSTANTIATE_TEST_SUITE_P(Thresholds, RuleVerdict,
    testing::Values(
        verdict_case{"nd_inside_tall", 1.0, false, 0.2990, 60.0, 0.0, true, false, false},
        verdict_case{"nd_on_the_wavelength", 1.0, false, 0.299792458, 60.0, 0.0, true, false, false},
        verdict_case{"nd_inside_only_by_300_over_f", 1.0, false, 0.2999, 60.0, 0.0, false, true, false},
        verdict_case{"nd_beyond_both", 1.0, false, 0.3001, 60.0, 0.0, false, false, false},
        verdict_case{"nd_inside_by_less_than_the_datum", 1.0, false, 0.2990, 60.0, 11.0, true, true, false},
        verdict_case{"nd_outside_by_less_than_the_datum", 1.0, false, 0.3050, 60.0, 11.0, false, true, false},
        verdict_case{"nd_outside_beyond_the_datum", 1.0, false, 0.3200, 60.0, 11.0, false, false, false},
        verdict_case{"nd_tall_only_in_the_true_wavelength", 1.0, false, 0.1, 49.98, 0.0, true, false, true},
        verdict_case{"nd_short_either_way", 1.0, false, 0.1, 49.9, 0.0, false, false, false},
        verdict_case{"nd_on_60_degrees_is_not_taller", 1.0, false, 0.1, 299.792458 / 6.0, 0.0, false, false, false},
        verdict_case{"da_inside_ten_wavelengths", 1.0, true, 2.99, 40.0, 0.0, true, false, false},
        verdict_case{"da_inside_only_by_300_over_f", 1.0, true, 2.999, 40.0, 0.0, false, true, false},
        verdict_case{"da_capped_at_3_km_either_way", 0.9, true, 2.999, 40.0, 0.0, true, false, false},
        verdict_case{"da_beyond_the_cap", 0.9, true, 3.001, 40.0, 0.0, false, false, false},
        verdict_case{"da_cap_within_the_datum", 0.9, true, 2.995, 40.0, 11.0, true, true, false},
        verdict_case{"da_tall_only_in_the_true_wavelength", 1.0, true, 1.0, 29.99, 0.0, true, false, true},
        verdict_case{"da_short", 1.0, true, 1.0, 29.9, 0.0, false, false, false}),
    [](const testing::TestParamInfo<verdict_case>& info) { return std::string(info.param.label); });

TEST(RuleVerdict, CountsTheHeightInThePhysicalWavelength)
{
    // 74.948 m is a quarter of 299.792458 m to within 0.2 mm, so it gives 90 degrees; counted in
    // 300 m it would give 89.938 and miss the tolerance.
    rule_verdict v = judge_pair({.freq_mhz = 1.0, .directional = false, .distance_km = 0.1, .height_m = 74.948,
        .position_accuracy_m = 0.0});
    EXPECT_DOUBLE_EQ(v.wavelength_m, 299.792458);
    EXPECT_NEAR(v.height_deg, 90.0, 1e-3);
    EXPECT_NEAR(v.screening.distance_limit_km, 0.299792458, 1e-12);
}

// The reach is where a pair can still be in or borderline: past the rounded wavelength's
// limit by the datum's accuracy.
TEST(RuleReach, CoversTheRoundedLimitAndTheDatum)
{
    EXPECT_NEAR(rule_reach_km(1.0, false, 0.0), 0.3, 1e-6);
    EXPECT_NEAR(rule_reach_km(1.0, false, 11.0), 0.311, 1e-6);
    EXPECT_NEAR(rule_reach_km(1.0, true, 0.0), 3.0, 1e-5);
    // At 1.5 MHz ten rounded wavelengths are 2 km, below the 3 km cap, so this shows the reach
    // following the frequency.
    EXPECT_NEAR(rule_reach_km(1.5, true, 0.0), 2.0, 1e-5);
    // The tolerance above would accept a reach slightly under 3 km, which could lose a pair
    // standing exactly on the limit.
    EXPECT_GE(rule_reach_km(1.0, true, 0.0), 3.0);
}

} // namespace
