/*
 * Runs the whole cross-check, NEC models of a grounded, an insulated and a tuned structure beside
 * the textbook estimate, and holds its fields to known values, to scaling laws and to decks built
 * here by hand. The runs execute nec2c, so it must be on PATH. The tests look at the error before
 * the numbers, because a refused or failed check still returns a result, with its fields at zero.
 */
#include "mom/cross_check.h"
#include "mom/worker_pool.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr double km_per_mile = 1.609344;
// 1000 mV/m at 1 km seen from 1 km: a total ground-level field of 1 V/m at the structure
const re_rad_inputs one_volt_per_metre = {1000.0, 1.0, 0.25, 1.0, 1.0};

// Sets the radius alone, so the other options keep their defaults and a changed default shows up
// in the expected segments and gap.
mom_options thin_wire()
{
    mom_options o;
    o.radius_m = 0.05;
    return o;
}

re_rad_inputs at_height(double ant_wl)
{
    re_rad_inputs in = one_volt_per_metre;
    in.ant_wl = ant_wl;
    return in;
}

TEST(CrossCheck, QuarterWaveGroundedWireReRadiates66MilliVoltsBesideTheTextbook)
{
    mom_result r = mom_cross_check(one_volt_per_metre, thin_wire());
    ASSERT_EQ(r.error, "");
    EXPECT_NEAR(r.grounded.at_1km, 66.0, 66.0 * 0.03);
    EXPECT_DOUBLE_EQ(r.grounded.at_1mi, r.grounded.at_1km / km_per_mile);
    double textbook = re_rad_estimate(one_volt_per_metre).re_rad;
    EXPECT_DOUBLE_EQ(r.textbook_1km, textbook);
    // The ratio is textbook over model, so it drops under 1 in just the cases where textbook_below
    // is true.
    EXPECT_DOUBLE_EQ(r.grounded.textbook_ratio, textbook / r.grounded.at_1km);
    EXPECT_EQ(r.grounded.textbook_below, textbook < r.grounded.at_1km);
    // lossless, the tuned maximum is above the textbook by construction: a bound, not listed below
    EXPECT_LT(textbook, r.tuned.at_1km);
    EXPECT_FALSE(r.tuned.textbook_below);
    // a tuned base can only add to what a shorted or an open base re-radiates
    EXPECT_GE(r.tuned.at_1km, r.grounded.at_1km);
    EXPECT_GE(r.tuned.at_1km, r.insulated.at_1km);
    EXPECT_EQ(r.segments, 40);
    EXPECT_EQ(r.gap_m, 1.0);
}

TEST(CrossCheck, AThickWireOnAShortStructureTakesTheSegmentsThatFit)
{
    // 17.63 m at 1.7 MHz with a 0.5 m radius: 17 segments of 2 radii, where 40 would not fit; 1.176
    // and, in 8 segments, 1.177 mV/m on the 0.03% taller wire of NEC's own wavelength
    re_rad_inputs in = at_height(0.10);
    in.freq = 1.7;
    mom_result r = mom_cross_check(in, mom_options{});
    ASSERT_EQ(r.error, "");
    // 17.63 m in 17 segments makes each 1.037 m, still over the 1 m of two radii; 18 would make
    // them 0.98 m.
    EXPECT_EQ(r.segments, 17);
    EXPECT_NEAR(r.grounded.at_1km, 1.175, 0.0006);
    // the same wire in 8 segments, a deck of the test's own, agrees to a tenth of a percent
    nec_deck eight{};
    eight.wires = {nec_vertical(0, 0, 0, 0.10 * 299.7 / 1.7, 0.5, 8)};
    eight.extended_kernel = true;
    eight.freq_mhz = 1.7;
    eight.sources = {{nec_excitation::plane_wave, {}}};
    eight.pattern = nec_azimuths(1);
    nec_output out = nec_run(eight, "eight", {});
    ASSERT_EQ(out.error, "");
    double coarse = mom_mv_at_1km(out.pattern.at(0).e_theta, 1.0);
    EXPECT_NEAR(coarse, 1.176, 0.0006);
    EXPECT_NEAR(r.grounded.at_1km, coarse, coarse * 0.001);
}

// The other decks read only pattern.at(0), one azimuth standing for all. That holds because a
// single vertical wire over ground looks the same from every side, whichever way the wave arrives.
// The tolerance of 1e-4 leaves room for the rounding of nec2c's printed digits.
TEST(CrossCheck, GroundedWireReRadiatesTheSameAtEveryAzimuth)
{
    nec_deck deck = structure_deck(
        structure_wire_at(0.25, 1.0, 0.05, structure_base::grounded, 1.0), 1.0, nec_excitation::plane_wave);
    deck.pattern = nec_azimuths(8);
    nec_output out = nec_run(deck, "around", {});
    ASSERT_EQ(out.error, "");
    ASSERT_EQ(out.pattern.size(), 8u);
    for (const nec_pattern_point& p : out.pattern)
        EXPECT_NEAR(
            std::abs(p.e_theta), std::abs(out.pattern[0].e_theta), 1e-4 * std::abs(out.pattern[0].e_theta))
            << "at " << p.phi_deg;
}

TEST(CrossCheck, ShortGroundedWireReRadiatesAlmostNothing)
{
    mom_result r = mom_cross_check(at_height(0.05), thin_wire());
    ASSERT_EQ(r.error, "");
    EXPECT_LT(r.grounded.at_1km, 0.2);
    // Zero is also what a failed run leaves behind, so the field must be small but present.
    EXPECT_GT(r.grounded.at_1km, 0.0);
    EXPECT_FALSE(r.grounded.textbook_below);
    EXPECT_TRUE(r.extended_kernel);
}

TEST(CrossCheck, InsulatedWirePeaksNearAHalfWave)
{
    // 66 heights from 0.30 to 0.625 wavelengths in steps of 0.005, wide enough that a peak at
    // either end of the sweep falls outside the accepted range.
    std::vector<double> heights;
    for (int i = 0; i <= 65; i++)
        heights.push_back(0.30 + 0.005 * i);
    // Results are matched to heights by index below, so the pool has to return them in input
    // order. The lambda may run on several threads at once and captures nothing.
    std::vector<mom_result> results =
        worker_pool_map(heights, [](double h) { return mom_cross_check(at_height(h), thin_wire()); });
    size_t peak = 0;
    for (size_t i = 0; i < results.size(); i++) {
        ASSERT_EQ(results[i].error, "") << heights[i];
        if (results[i].insulated.at_1km > results[peak].insulated.at_1km)
            peak = i;
    }
    EXPECT_GE(heights[peak], 0.44);
    EXPECT_LE(heights[peak], 0.52);
}

struct station_case {
    const char* label;
    double ant_e_fld, dist, scale;
};

// What counts is ant_e_fld over dist: 500 at 0.5 km is 1000 mV/m at the structure, the base case
// again, and 1000 at 10 km is 100, a tenth. The near-exact equality needs the station field to
// multiply NEC's result afterwards; put into the deck, it would meet the rounding of the printed
// digits.
TEST(CrossCheck, FieldFollowsTheStationFieldAtTheStructureOnly)
{
    const station_case cases[] = {
        {"twice the station field", 2000.0, 1.0, 2.0},
        {"same field at the structure from half the distance", 500.0, 0.5, 1.0},
        {"a tenth of the field at the structure", 1000.0, 10.0, 0.1},
    };
    mom_result base = mom_cross_check(at_height(0.3), thin_wire());
    ASSERT_EQ(base.error, "");
    for (const station_case& c : cases) {
        SCOPED_TRACE(c.label);
        re_rad_inputs in = at_height(0.3);
        in.ant_e_fld = c.ant_e_fld;
        in.dist = c.dist;
        mom_result r = mom_cross_check(in, thin_wire());
        ASSERT_EQ(r.error, "");
        EXPECT_DOUBLE_EQ(r.grounded.at_1km, base.grounded.at_1km * c.scale);
        EXPECT_DOUBLE_EQ(r.insulated.at_1km, base.insulated.at_1km * c.scale);
        EXPECT_DOUBLE_EQ(r.tuned.at_1km, base.tuned.at_1km * c.scale);
    }
}

// The textbook field goes with the square root of the efficiency, so 0.25 halves it, while the
// modelled wire does not depend on it.
TEST(CrossCheck, EfficiencyChangesTheTextbookNumberOnly)
{
    re_rad_inputs in = at_height(0.3);
    mom_result full = mom_cross_check(in, thin_wire());
    in.effect = 0.25;
    mom_result quarter = mom_cross_check(in, thin_wire());
    ASSERT_EQ(quarter.error, "");
    EXPECT_DOUBLE_EQ(quarter.grounded.at_1km, full.grounded.at_1km);
    EXPECT_DOUBLE_EQ(quarter.textbook_1km, full.textbook_1km / 2.0);
}

// Two ways to fail: a shape turned down, here about 15 m tall and 2 m thick, and a program that
// cannot be started. The second message is compared whole, so its wording and the name of the run
// that failed first are part of what callers get.
TEST(CrossCheck, RefusalsAndFailedRunsGiveNoNumbers)
{
    mom_options too_thick;
    too_thick.radius_m = 1.0;
    mom_result thick = mom_cross_check(at_height(0.05), too_thick);
    EXPECT_NE(thick.error.find("structure refused"), std::string::npos) << thick.error;
    EXPECT_EQ(thick.grounded.at_1km, 0.0);

    mom_options no_program = thin_wire();
    no_program.nec.program = "kelmovix-no-nec2c";
    mom_result absent = mom_cross_check(one_volt_per_metre, no_program);
    EXPECT_EQ(absent.error,
        "grounded run: kelmovix-no-nec2c was not found on PATH; install it (Debian package nec2c)");
}

} // namespace
