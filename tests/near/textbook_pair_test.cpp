/*
 * Checks the textbook estimate on one worked example and its refusals on inputs it cannot use. The
 * result reports through its error text: empty when the estimate was made, otherwise the reason,
 * with the field at 1 km left unset.
 */
#include "near/textbook_pair.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The worked example: 1000 mV/m at 1 km, 1 MHz, a quarter wave (74.925 m in the chart's
// 299.7 m), 1 km, efficiency 0.5.
TEST(TextbookPair, GivesTheWorkedExample)
{
    textbook_result r = textbook_estimate(
        {.field_1km = 1000.0, .freq_mhz = 1.0, .height_m = 74.925, .distance_km = 1.0, .efficiency = 0.5});
    // This must stop the test on failure, because the lines below dereference optionals that a
    // refusal leaves empty.
    ASSERT_EQ(r.error, "");
    EXPECT_NEAR(r.height_wl, 0.25, 1e-12);
    EXPECT_NEAR(r.height_deg, 90.0, 1e-9);
    EXPECT_NEAR(*r.re_rad_1mi, 23.15, 0.005);
    // The same field at 1 km is the one at a mile times 1.609344: 23.15 becomes 37.26.
    EXPECT_NEAR(*r.re_rad_1km, 37.26, 0.005);
    EXPECT_GT(*r.ripple_db, 0.0);
}

struct refusal_case {
    const char* label;
    textbook_inputs in;
    const char* message;
};

class TextbookRefusal : public testing::TestWithParam<refusal_case> {};

TEST_P(TextbookRefusal, SaysWhyThereIsNoEstimate)
{
    textbook_result r = textbook_estimate(GetParam().in);
    EXPECT_EQ(r.error, GetParam().message);
    EXPECT_FALSE(r.re_rad_1km.has_value());
}

// Each case changes one input of the worked example, so one check alone refuses it. The messages
// are compared whole, numbers included: 10 m over 299.7 m prints as 0.0333667 wl.
INSTANTIATE_TEST_SUITE_P(Ranges, TextbookRefusal,
    testing::Values(refusal_case{"no_pattern", {std::nullopt, 1.0, 74.925, 1.0, 0.5},
                        "the station's pattern toward the structure is not known: the data give no towers for it"},
        refusal_case{"in_a_null", {0.5, 1.0, 74.925, 1.0, 0.5},
            "the field 0.5 mV/m at 1 km is out of range: 1 to 10000 mV/m at 1 km"},
        refusal_case{"too_short_for_the_chart", {1000.0, 1.0, 10.0, 1.0, 0.5},
            "the height 0.0333667 wl is out of range: 0.05 to 0.625 wl"},
        refusal_case{"too_near", {1000.0, 1.0, 74.925, 0.02, 0.5},
            "the distance 0.02 km is out of range: 0.03 to 16.0934 km"},
        refusal_case{"no_efficiency", {1000.0, 1.0, 74.925, 1.0, std::nullopt},
            "no efficiency was given: the textbook estimate needs one"}),
    [](const testing::TestParamInfo<refusal_case>& info) { return std::string(info.param.label); });

} // namespace
