/*
 * Holds the vertical pattern functions to independent numbers: the pattern factor at an elevation,
 * the share of the loop current a tower reaches, and the refusal of shapes that have no pattern.
 * Each test walks a table of shapes in electrical degrees and names the row with SCOPED_TRACE, so
 * a failure tells which shape broke.
 */
#include "model/vertical_pattern.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

const tower_shape plain_120 = {tower_kind::plain, 120.0};
const tower_shape top_loaded_120_20 = {tower_kind::top_loaded, 120.0, 20.0};
// the rule's own sample: A 120, B 20, C 220, D 15
const tower_shape sectionalized = {tower_kind::sectionalized, 120.0, 20.0, 220.0, 15.0};

TEST(VerticalPattern, MatchesTheRulesFormulasAndTheCurrentItself)
{
    // plain and top-loaded from the rule's formulas, the sectionalized tower from integrating its two
    // sections' sinusoids (equal where they meet) over a perfect ground, all with mpmath
    struct {
        const char* label;
        tower_shape shape;
        double elevation_deg, f;
    } cases[] = {
        {"plain at 15", plain_120, 15.0, 0.93633340253093189},
        {"plain at 30", plain_120, 30.0, 0.76980035891950102},
        {"plain at 60", plain_120, 60.0, 0.34584198064078831},
        {"top-loaded at 15", top_loaded_120_20, 15.0, 0.92579638529650122},
        {"top-loaded at 45", top_loaded_120_20, 45.0, 0.50531440269842728},
        {"sectionalized at 30", sectionalized, 30.0, 0.59298927113959026},
        {"sectionalized at 60", sectionalized, 60.0, 0.14228405866047766},
        {"a tall tower's lobe turns negative", {tower_kind::plain, 200.0}, 60.0, -0.054940027536641526},
        {"every tower is 1 at the horizon", sectionalized, 0.0, 1.0},
        {"and 0 at the zenith", top_loaded_120_20, 90.0, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The plain 120 degree tower at 30 has cos(120 sin 30) - cos 120 = 1 over (1 - cos 120)
        // cos 30 = 1.299, so 0.7698. At the zenith both parts vanish, so that row holds the limit.
        EXPECT_NEAR(vertical_factor(c.shape, c.elevation_deg), c.f, 1e-12);
    }
}

// The current goes as the sine of the degrees down from the top, a top load counting as height: 90
// or more passes through the loop, while 40 + 30 stops at sin 70 = 0.940.
TEST(VerticalPattern, TheLossCurrentIsAtTheLoopOrWhereTheTowerComesClosest)
{
    struct {
        const char* label;
        tower_shape shape;
        double share;
    } cases[] = {
        {"a quarter wave reaches its loop at the base", {tower_kind::plain, 90.0}, 1.0},
        {"below a quarter wave the base carries the most", {tower_kind::plain, 60.0}, std::sin(M_PI / 3.0)},
        {"a half wave has its loop a quarter wave up", {tower_kind::plain, 180.0}, 1.0},
        {"short and top-loaded: the base, at sin G", {tower_kind::top_loaded, 40.0, 30.0},
            std::sin(70.0 * M_PI / 180.0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_NEAR(tower_peak_current_share(c.shape), c.share, 1e-12);
    }
    // 60 mV/m at 1 km for each ampere of loop current times 1 - cos G
    EXPECT_NEAR(tower_horizon_mv_m_per_amp({tower_kind::plain, 90.0}), 60.0, 1e-12);
}

TEST(VerticalPattern, RefusesShapesWithoutAPattern)
{
    struct {
        const char* label;
        tower_shape shape;
    } cases[] = {
        {"no height", {tower_kind::plain, 0.0}},
        {"an upper section below the lower", {tower_kind::sectionalized, 120.0, 20.0, 100.0, 15.0}},
        {"a section joint with no current", {tower_kind::sectionalized, 120.0, 20.0, 220.0, 80.0}},
    };
    // The joint row fails because 220 + 80 - 120 is 180 degrees, where the upper section's sine is
    // zero; with D at 15 it is 115.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_NE(tower_shape_error(c.shape), "");
    }
    EXPECT_EQ(tower_shape_error(sectionalized), "");
}

} // namespace
