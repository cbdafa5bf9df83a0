#include "mom/ripple.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

mom_options thin_structure()
{
    mom_options o;
    o.radius_m = 0.05;
    return o;
}

const am_tower quarter_wave_tower = {0.25, 0.5};

TEST(Ripple, NearbyResonantStructureBendsThePatternAndFadesWithDistance)
{
    ripple_result near = mom_ripple(1.0, 0.25, 0.3, 45.0, quarter_wave_tower, thin_structure());
    ripple_result mid = mom_ripple(1.0, 0.25, 1.0, 45.0, quarter_wave_tower, thin_structure());
    ripple_result far = mom_ripple(1.0, 0.25, 16.0, 45.0, quarter_wave_tower, thin_structure());
    ASSERT_EQ(near.error + mid.error + far.error, "");
    EXPECT_GT(near.max_deviation_db, 1.0);
    EXPECT_LT(mid.max_deviation_db, near.max_deviation_db);
    EXPECT_LT(far.max_deviation_db, 0.1);
    EXPECT_GE(near.worst_azimuth_deg, 0.0);
    EXPECT_LT(near.worst_azimuth_deg, 360.0);
}

TEST(Ripple, ShortStructureHardlyMattersBesideAResonantOne)
{
    ripple_result short_one = mom_ripple(1.0, 0.05, 0.3, 0.0, quarter_wave_tower, thin_structure());
    ripple_result resonant = mom_ripple(1.0, 0.25, 0.3, 0.0, quarter_wave_tower, thin_structure());
    ASSERT_EQ(short_one.error + resonant.error, "");
    EXPECT_LT(short_one.max_deviation_db, 0.1 * resonant.max_deviation_db);
}

// The ripple is mirrored about the line from the tower to the structure: its worst azimuth, folded
// about that line.
double folded_offset(const ripple_result& r, double direction)
{
    double offset = std::fmod(r.worst_azimuth_deg - direction + 360.0, 360.0);
    return std::min(offset, 360.0 - offset);
}

// Near the tower the ripple has one worst pair of lobes; farther out many lobes come close to it.
TEST(Ripple, TurningTheStructureAroundTheTowerTurnsTheRippleWithIt)
{
    ripple_result north = mom_ripple(1.0, 0.25, 0.1, 0.0, quarter_wave_tower, thin_structure());
    ASSERT_EQ(north.error, "");
    for (double direction : {30.0, 90.0, 200.0}) {
        SCOPED_TRACE(direction);
        ripple_result turned = mom_ripple(1.0, 0.25, 0.1, direction, quarter_wave_tower, thin_structure());
        ASSERT_EQ(turned.error, "");
        EXPECT_NEAR(turned.max_deviation_db, north.max_deviation_db, 0.01);
        EXPECT_NEAR(folded_offset(turned, direction), folded_offset(north, 0.0), 1.0);
    }
}

nec_output pattern_of(std::vector<double> fields, double power_w)
{
    nec_output out{};
    for (size_t i = 0; i < fields.size(); i++)
        out.pattern.push_back({90.0, 90.0 * i, fields[i]});
    out.has_input = true;
    out.input_power_w = power_w;
    return out;
}

TEST(Ripple, PatternsAreComparedAtTheSameInputPower)
{
    // twice the field for four times the power is the same pattern
    ripple_result same = ripple_compare(pattern_of({1, 1, 1, 1}, 1.0), pattern_of({2, 2, 2, 2}, 4.0));
    EXPECT_NEAR(same.max_deviation_db, 0.0, 1e-12);
    // phi 90 is compass azimuth 0; a dip there is a deviation whichever way it goes
    ripple_result dip = ripple_compare(pattern_of({1, 1, 1, 1}, 1.0), pattern_of({1, 0.5, 1, 1}, 1.0));
    EXPECT_NEAR(dip.max_deviation_db, 20.0 * std::log10(2.0), 1e-12);
    EXPECT_EQ(dip.worst_azimuth_deg, 0.0);
    ripple_result rise = ripple_compare(pattern_of({1, 1, 1, 1}, 1.0), pattern_of({1, 1, 1, 2}, 1.0));
    EXPECT_EQ(rise.worst_azimuth_deg, 180.0);
}

TEST(Ripple, RefusedWiresAreNamed)
{
    // 14.985 m of wire takes only 7 segments of 2 radii of 1 m
    ripple_result tower = mom_ripple(1.0, 0.25, 0.5, 0.0, {0.05, 1.0}, thin_structure());
    EXPECT_NE(tower.error.find("AM tower refused"), std::string::npos) << tower.error;
    mom_options thick;
    thick.radius_m = 1.0;
    ripple_result structure = mom_ripple(1.0, 0.05, 0.5, 0.0, quarter_wave_tower, thick);
    EXPECT_NE(structure.error.find("structure refused"), std::string::npos) << structure.error;
}

} // namespace
