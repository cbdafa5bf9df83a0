// A skirted structure in the array study: its port is the skirt's lead, whose load the network
// algebra applies, held against a deck of its own that loads the lead with an LD card.
#include "fixture.h"
#include "mom/cross_check.h"
#include "mom/study_detune.h"
#include "mom/study_skirt_top.h"
#include "nec2c_by_hand.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// The skirt the cross-check's own tests detune a 0.3 wl tower with.
constexpr skirt_geometry four_wires = {4, 1.3, 3.0, 60.0};

array_structure skirted(double distance_km, double direction_deg, study_base base, double reactance_ohms)
{
    array_structure s{"S", 0.3, distance_km, direction_deg, base, reactance_ohms, 0.3};
    s.skirt = four_wires;
    return s;
}

TEST(StudySkirt, TheLeadsReactanceGivesThePatternOfADeckLoadedByHand)
{
    study_inputs in{};
    in.freq_mhz = 1.0;
    in.towers = {{"T", {1.0, 0.0, 0.0, 0.0, array_ref::origin}, 90.0, 0.5}};
    in.structures = {skirted(0.3, 90.0, study_base::reactance, 200.0)};
    in.power_kw = 1.0;
    array_study s = array_study_run(in);
    ASSERT_EQ(array_study_error(s), "");
    const std::vector<double>& study = s.together.cuts.at(0).field_mv_m;
    ASSERT_EQ(study.size(), 360u);

    std::vector<printed_point> deck = printed_pattern(nec2c_output(mom_fixture("study-skirt-loaded.nec")));
    ASSERT_EQ(deck.size(), 360u);
    // the one tower is driven with 1 V in both, so the patterns differ only in scale
    double deck_peak = 0.0, study_peak = *std::max_element(study.begin(), study.end());
    for (const printed_point& p : deck)
        deck_peak = std::max(deck_peak, p.e_theta_v_per_m);
    double deepest = 1.0;
    for (const printed_point& p : deck) {
        int azimuth = static_cast<int>(std::lround(std::remainder(90.0 - p.phi_deg, 360.0) + 360.0)) % 360;
        SCOPED_TRACE(azimuth);
        double by_hand = p.e_theta_v_per_m / deck_peak;
        EXPECT_NEAR(study[azimuth] / study_peak, by_hand, 2e-4);
        deepest = std::min(deepest, by_hand);
    }
    // the structure shapes the pattern: a plain circle would hold a wrong port as well as a right one
    EXPECT_LT(deepest, 0.9);
}

// The cardioid of the array study's tests, its null due north, with a skirted 0.3 wl structure in
// the null: its skirt's lead bonded to the base, it exceeds; the skirt's reactance brings it within.
TEST(StudySkirt, TheSkirtsReactanceBringsAnExceedingGroundedStructureWithin)
{
    study_inputs in{};
    in.freq_mhz = 1.0;
    in.towers = {{"S", {1.0, 0.0, 0.0, 0.0, array_ref::origin}, 90.0, 0.5},
        {"N", {1.0, 90.0, 90.0, 0.0, array_ref::origin}, 90.0, 0.5}};
    in.structures = {skirted(0.3, 0.0, study_base::grounded, 0.0)};
    in.rms_mv_m = 1000.0;
    in.power_kw = 5.0;
    array_study s = array_study_run(in);
    ASSERT_EQ(array_study_error(s), "");
    ASSERT_TRUE(s.together.exceeds) << s.together.largest_excess_db;

    study_detuned d = study_detune(in, s);
    ASSERT_EQ(d.error, "");
    ASSERT_EQ(d.detuned, std::vector<bool>{true});
    EXPECT_TRUE(d.detuning[0].detunes);
    EXPECT_LT(d.detuning[0].residual_share, 0.01);
    EXPECT_FALSE(d.result.exceeds) << d.result.largest_excess_db;

    // the same reactance given as the skirt's own leaves the same pattern
    in.structures = {skirted(0.3, 0.0, study_base::reactance, d.detuning[0].reactance_ohms)};
    array_study given = array_study_run(in);
    ASSERT_EQ(array_study_error(given), "");
    EXPECT_NEAR(given.together.largest_excess_db, d.result.largest_excess_db, 1e-9);
}

// The residual a bond height leaves with the 0.3 wl structure alone in the grazing wave, as a share
// of its grounded field: with `reactance`, or with the one that detunes best.
double plane_wave_share(double top_m, std::optional<double> reactance)
{
    mom_options options;
    options.radius_m = 0.3;
    skirt_geometry g = four_wires;
    g.top_m = top_m;
    options.skirt = skirt_request{g, false, reactance};
    options.physical_wl = 0.3;
    mom_result r = mom_cross_check({1000.0, 1.0, 0.3, 1.0, 0.5}, options);
    EXPECT_EQ(r.error, "");
    EXPECT_EQ(r.skirt->error, "");
    return r.skirt->share;
}

// A bond height left out is found before the array is run: the structure alone in the plane wave
// leaves no more residual at it than at other heights, with the reactance found at each height
// or with the skirt's own.
TEST(StudySkirt, ALeftOutBondHeightIsTheOneThatLeavesTheLeastResidual)
{
    const struct {
        const char* label;
        study_base base;
        std::optional<double> reactance;
    } cases[] = {
        {"the reactance found at each height", study_base::grounded, std::nullopt},
        {"the skirt's own reactance", study_base::reactance, -60.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        study_inputs in{};
        in.freq_mhz = 1.0;
        array_structure s = skirted(0.3, 0.0, c.base, c.reactance.value_or(0.0));
        s.skirt->top_m = NAN;
        s.skirt_top_found = true;
        in.structures = {s};
        skirt_tops_found found = study_find_skirt_tops(in);
        ASSERT_EQ(found.error, "");
        double top = in.structures[0].skirt->top_m;
        ASSERT_GT(top, 3.0);
        ASSERT_LT(top, 89.925);
        EXPECT_TRUE(in.structures[0].skirt_top_found);
        double least = plane_wave_share(top, c.reactance);
        // the search's grids are 0.3 m fine near the best: heights well apart from it
        for (double other : {10.0, 20.0, 40.0, 60.0, 80.0}) {
            SCOPED_TRACE(other);
            EXPECT_LE(least, plane_wave_share(other, c.reactance) * (1.0 + 1e-9));
        }
    }
}

TEST(StudySkirt, ABondHeightSearchWithNoHeightToModelIsTheInputsFault)
{
    study_inputs in{};
    in.freq_mhz = 1.0;
    array_structure s = skirted(0.3, 0.0, study_base::grounded, 0.0);
    s.skirt->offset_m = 0.5;
    s.skirt_top_found = true;
    in.structures = {s};
    skirt_tops_found found = study_find_skirt_tops(in);
    EXPECT_TRUE(found.input_error);
    EXPECT_EQ(
        found.error.rfind("finding the bond height of S: skirt refused: the skirt's offset of 0.5 m", 0), 0u)
        << found.error;
}

// Every skirt's short segments add to one matrix: past the model's bound the geometry is refused
// before nec2c is asked for it.
TEST(StudySkirt, SkirtsPastTheModelsSegmentsAreRefused)
{
    std::vector<array_tower> towers = {{"T", {1.0, 0.0, 0.0, 0.0, array_ref::origin}, 90.0, 0.5}};
    std::vector<array_structure> structures;
    for (int i = 0; i < 8; i++)
        structures.push_back(skirted(0.3 + 0.1 * i, 45.0 * i, study_base::grounded, 0.0));
    array_geometry g = array_geometry_of(towers, structures, 1.0, 1.0);
    EXPECT_NE(g.refusal.find("segments, more than the 2500 one nec2c run takes with skirts"), std::string::npos)
        << g.refusal;
    structures.resize(2);
    g = array_geometry_of(towers, structures, 1.0, 1.0);
    EXPECT_EQ(g.refusal, "");
    EXPECT_FALSE(g.extended_kernel);
    // the ports: the tower's base, then each structure's lead, the last wire of its skirt
    ASSERT_EQ(g.ports.size(), 3u);
    EXPECT_EQ(g.ports[0].tag, 1);
    EXPECT_EQ(g.ports[2].tag, static_cast<int>(g.wires.size()));
    EXPECT_DOUBLE_EQ(g.wires[g.ports[2].tag - 1].from.z, 0.0);
}

} // namespace
