#include "mom/skirt_check.h"

#include <gtest/gtest.h>

namespace {

// 1000 mV/m at 1 km seen from 1 km, the tower `ant_wl` high at 1 MHz, 0.3 m in radius.
mom_result checked(double ant_wl, const skirt_request& skirt)
{
    mom_options tower;
    tower.radius_m = 0.3;
    tower.skirt = skirt;
    return mom_cross_check(
        {.ant_e_fld = 1000.0, .freq = 1.0, .ant_wl = ant_wl, .dist = 1.0, .effect = 1.0}, tower);
}

TEST(SkirtCheck, GivenReactanceLeavesItsFieldAndTheFoundOneTheLeast)
{
    skirt_geometry g{4, 1.3, 3.0, 60.0};
    mom_result found = checked(0.3, {g, false, std::nullopt});
    ASSERT_EQ(found.error, "");
    ASSERT_EQ(found.skirt->error, "");
    EXPECT_FALSE(found.skirt->reactance_given);
    double x = found.skirt->reactance_ohms;
    // re-checking a skirt: the found reactance leaves the same field, one 10% off leaves more, and a
    // shorted ring leaves most of the grounded field
    struct given_case {
        const char* label;
        double reactance;
        double least_share, most_share;
    };
    const given_case cases[] = {
        {"the found one", x, 0.0, found.skirt->share * 1.0001 + 1e-12},
        {"10% off", 1.1 * x, 0.02, 1.0},
        {"a shorted ring", 0.0, 0.3, 2.0},
    };
    for (const given_case& c : cases) {
        SCOPED_TRACE(c.label);
        mom_result given = checked(0.3, {g, false, c.reactance});
        ASSERT_EQ(given.skirt->error, "");
        EXPECT_TRUE(given.skirt->reactance_given);
        EXPECT_EQ(given.skirt->reactance_ohms, c.reactance);
        EXPECT_GE(given.skirt->share, c.least_share);
        EXPECT_LE(given.skirt->share, c.most_share);
        EXPECT_NEAR(given.skirt->at_1km, given.skirt->share * given.grounded.at_1km, 1e-9);
    }
}

TEST(SkirtCheck, BondHeightFoundLeavesNoMoreThanTheGivenOne)
{
    mom_result fixed = checked(0.3, {{4, 1.3, 3.0, 60.0}, false, std::nullopt});
    mom_result searched = checked(0.3, {{4, 1.3, 3.0, 0.0}, true, std::nullopt});
    ASSERT_EQ(searched.skirt->error, "");
    EXPECT_TRUE(searched.skirt->top_found);
    EXPECT_GT(searched.skirt->geometry.top_m, 3.0);
    EXPECT_LE(searched.skirt->geometry.top_m, 89.91 + 1e-9);
    EXPECT_TRUE(searched.skirt->detunes);
    // 24 heights 3.6 m apart, then a finer grid round the best: within that grid of 60 m's residual
    EXPECT_LE(searched.skirt->share, fixed.skirt->share * 2.0);
}

// Past about 0.55 wavelength neither a base reactance nor a skirt bonded at a fifth of a wavelength
// detunes the tower; each says so, with the least it leaves.
TEST(SkirtCheck, TallTowerIsNotDetunedByOneReactanceAtTheBaseOrInTheSkirt)
{
    mom_result r = checked(0.6, {{4, 1.3, 3.0, 60.0}, false, std::nullopt});
    ASSERT_EQ(r.error, "");
    ASSERT_EQ(r.skirt->error, "");
    EXPECT_FALSE(r.detuned.detunes);
    EXPECT_GT(r.detuned.at_1km, 0.1 * r.grounded.at_1km);
    EXPECT_FALSE(r.skirt->detunes);
    EXPECT_GT(r.skirt->share, 0.1);
    EXPECT_LT(r.skirt->share, 1.0);
}

TEST(SkirtCheck, RefusedGeometryIsTheSkirtsErrorNotTheStructures)
{
    mom_result r = checked(0.3, {{4, 0.5, 3.0, 60.0}, false, std::nullopt});
    EXPECT_EQ(r.error, "");
    EXPECT_NE(r.skirt->error.find("skirt refused: the skirt's offset of 0.5 m"), std::string::npos)
        << r.skirt->error;
}

} // namespace
