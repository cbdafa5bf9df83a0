#include "model/wavelength.h"
#include "mom/array_study.h"
#include "mom/ripple.h"

#include "cardioid.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

array_tower tower(const char* name, double ratio, double phase, double spacing, double orientation,
    array_ref ref = array_ref::origin, double height_deg = 90.0)
{
    return {name, {ratio, phase, spacing, orientation, ref}, height_deg, 0.5};
}

// The largest gap between the modelled pattern and E_th at any azimuth, as a share of the RMS.
double largest_gap(const std::vector<double>& modelled, const std::vector<double>& e_th, double rms)
{
    double largest = 0.0;
    for (size_t i = 0; i < modelled.size() && i < e_th.size(); i++)
        largest = std::max(largest, std::fabs(modelled[i] - e_th[i]) / rms);
    return largest;
}

array_structure grounded_structure(double height_wl, double distance_km, double direction_deg)
{
    return {"S", height_wl, distance_km, direction_deg, study_base::grounded, 0.0, 0.3};
}

// The largest change of the field at any azimuth, as a share of the array's RMS. Seen from far
// beyond it, a resonant structure 16 km away in a strong lobe still fills in a few mV/m of a null,
// which can be a large change in dB there, so the field itself is what tells.
double largest_field_change(const array_study& s, const study_case& c)
{
    double largest = 0.0;
    for (size_t i = 0; i < c.drive.field_mv_m.size(); i++)
        largest = std::max(largest, std::fabs(c.drive.field_mv_m[i] - s.alone.drive.field_mv_m[i]));
    return largest / s.alone.drive.rms_mv_m;
}

TEST(ArrayStudy, ModelledArrayAloneHasTheTheoreticalPatternAndRms)
{
    struct {
        const char* label;
        std::vector<array_tower> towers;
    } cases[] = {
        {"two towers, unequal, off the meridian",
            {tower("1", 1.0, 0.0, 0.0, 0.0), tower("2", 0.7, 110.0, 90.0, 30.0)}},
        {"three in line, each placed from the one before",
            {tower("1", 1.0, -60.0, 0.0, 0.0), tower("2", 1.6, 0.0, 80.0, 120.0, array_ref::previous),
                tower("3", 0.9, 75.0, 80.0, 120.0, array_ref::previous)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        study_inputs in{};
        in.freq_mhz = 1.2;
        in.towers = c.towers;
        in.rms_mv_m = 800.0;
        in.power_kw = 1.0;
        study_alone a = study_alone_run(in);
        ASSERT_EQ(a.error, "");
        ASSERT_EQ(a.drive.field_mv_m.size(), 360u);
        EXPECT_NEAR(a.drive.rms_mv_m, 800.0, 1e-6);
        double worst = 0.0;
        for (size_t i = 0; i < 360; i++)
            worst = std::max(worst, std::fabs(20.0 * std::log10(a.drive.field_mv_m[i] / a.standard.e_th[i])));
        EXPECT_LT(worst, 0.1);
        EXPECT_GT(a.drive.input_power_w, 0.0);
    }
}

TEST(ArrayStudy, StructureSixteenKilometresAwayChangesNothing)
{
    for (double direction : {0.0, 90.0, 180.0}) {
        SCOPED_TRACE(direction);
        array_study s = array_study_run(cardioid({grounded_structure(0.25, 16.0, direction)}));
        ASSERT_EQ(array_study_error(s), "");
        EXPECT_FALSE(s.together.exceeds);
        EXPECT_LT(largest_field_change(s, s.together), 0.01);
    }
}

TEST(ArrayStudy, ResonantStructureInTheNullExceedsTheStandardPatternThere)
{
    array_study s = array_study_run(cardioid({grounded_structure(0.25, 0.3, 0.0)}));
    ASSERT_EQ(array_study_error(s), "");
    const study_case& c = s.together;
    EXPECT_TRUE(c.exceeds);
    EXPECT_GT(c.largest_excess_db, 3.0);
    double off_north = std::remainder(c.largest_azimuth_deg, 360.0);
    EXPECT_LT(std::fabs(off_north), 30.0) << c.largest_azimuth_deg;
    EXPECT_GT(largest_field_change(s, c), 0.03);
    // the station keeps its antenna-monitor ratios and its input power
    std::complex<double> alone_ratio = s.alone.drive.current[1] / s.alone.drive.current[0];
    std::complex<double> with_ratio = c.drive.current[1] / c.drive.current[0];
    EXPECT_LT(std::abs(with_ratio - alone_ratio), 1e-9 * std::abs(alone_ratio));
    EXPECT_NEAR(c.drive.input_power_w, s.alone.drive.input_power_w, 1e-9 * s.alone.drive.input_power_w);
    // without the structure the array is within its standard pattern by its 5% and Q
    EXPECT_LT(20.0 * std::log10(s.alone.drive.field_mv_m[0] / s.alone.limit_mv_m[0]), 0.0);
}

TEST(ArrayStudy, EachStructureIsAlsoStudiedAlone)
{
    array_study s =
        array_study_run(cardioid({grounded_structure(0.25, 0.3, 0.0), grounded_structure(0.25, 16.0, 90.0)}));
    ASSERT_EQ(array_study_error(s), "");
    ASSERT_EQ(s.each.size(), 2u);
    EXPECT_TRUE(s.each[0].exceeds);
    EXPECT_GT(s.each[0].largest_excess_db, 3.0);
    EXPECT_FALSE(s.each[1].exceeds);
    EXPECT_LT(largest_field_change(s, s.each[1]), 0.01);
    EXPECT_GT(largest_field_change(s, s.each[0]), 0.03);
}

TEST(ArrayStudy, OneTowerStudyGivesTheCrossCheckRipple)
{
    study_inputs in{};
    in.freq_mhz = 1.0;
    in.towers = {{"AM", {1.0, 0.0, 0.0, 0.0, array_ref::origin}, 90.0, 0.5}};
    in.structures = {{"S", 0.25, 0.3, 45.0, study_base::grounded, 0.0, 0.05}};
    in.power_kw = 1.0;
    array_study s = array_study_run(in);
    ASSERT_EQ(array_study_error(s), "");
    EXPECT_NEAR(s.alone.drive.input_power_w, 1000.0, 1e-6);
    // a lossless quarter-wave monopole over a perfect ground (directivity 3.28) gives 313.6 mV/m at
    // 1 km for 1 kW, RMS values
    EXPECT_NEAR(s.alone.drive.rms_mv_m, 313.6, 0.02 * 313.6);

    mom_options options;
    options.radius_m = 0.05;
    // the study's heights are physical wavelengths, the ripple's wires the chart's of the same metres
    double quarter = chart_wl_from_physical_wl(0.25);
    ripple_result ripple = mom_ripple(1.0, quarter, 0.3, 45.0, {quarter, 0.5}, options);
    ASSERT_EQ(ripple.error, "");
    EXPECT_NEAR(s.together.largest_change_db, ripple.max_deviation_db, 0.005);
    // nec2c prints five digits, so lobes of the ripple that deep to within them tie: the study's
    // change where the cross-check finds its worst is that worst
    size_t worst = static_cast<size_t>(std::lround(ripple.worst_azimuth_deg)) % 360;
    double change = 20.0 * std::log10(s.together.drive.field_mv_m[worst] / s.alone.drive.field_mv_m[worst]);
    EXPECT_NEAR(std::fabs(change), ripple.max_deviation_db, 0.005);
    EXPECT_EQ(s.together.exceeds, ripple.max_deviation_db > 2.0);
    EXPECT_GT(s.together.above_circle_db, 0.0);
    // one sign for both figures, as the cross-check's ripple gives them
    EXPECT_GT(s.together.below_circle_db, 0.0);
}

// A quarter-wave structure is resonant on the ground; on an insulator, its base open, it is not.
TEST(ArrayStudy, InsulatedQuarterWaveStructureReRadiatesFarLessThanAGroundedOne)
{
    array_structure insulated = grounded_structure(0.25, 0.3, 0.0);
    insulated.base = study_base::insulated;
    array_study grounded_study = array_study_run(cardioid({grounded_structure(0.25, 0.3, 0.0)}));
    array_study insulated_study = array_study_run(cardioid({insulated}));
    ASSERT_EQ(array_study_error(grounded_study) + array_study_error(insulated_study), "");
    EXPECT_LT(largest_field_change(insulated_study, insulated_study.together),
        0.3 * largest_field_change(grounded_study, grounded_study.together));
}

} // namespace

namespace {

// A 90 and a 120 degree tower, unequal in current and phase too, at 5 kW and 500 mV/m RMS.
study_inputs unequal_heights()
{
    study_inputs in{};
    in.freq_mhz = 1.0;
    in.towers = {tower("1", 1.0, 0.0, 0.0, 0.0, array_ref::origin, 90.0),
        tower("2", 0.8, 110.0, 90.0, 30.0, array_ref::origin, 120.0)};
    in.rms_mv_m = 500.0;
    in.power_kw = 5.0;
    return in;
}

TEST(ArrayStudy, TowersOfUnequalHeightsTakeTheirCurrentMomentsOverTheirOwnSegments)
{
    // a 120 degree tower's segments are a third longer than a quarter-wave's: its moment is the sum of
    // its currents times that length, or the pattern is not E_th's
    study_inputs in = unequal_heights();
    study_alone a = study_alone_run(in);
    ASSERT_EQ(a.error, "");
    EXPECT_LT(largest_gap(a.drive.field_mv_m, a.standard.e_th, 500.0), 1e-3);
}

TEST(ArrayStudy, AboveTheHorizonTheLimitIsTheRulesAndTheModelFollowsEth)
{
    study_inputs in = unequal_heights();
    in.elevations_deg = {0.0, 15.0, 30.0, 45.0};
    in.structures = {grounded_structure(0.25, 0.5, 200.0)};
    array_study s = array_study_run(in);
    ASSERT_EQ(array_study_error(s), "");
    ASSERT_EQ(s.together.cuts.size(), 4u);
    // E_th and E_std from the rule's formulas with mpmath, each tower plain, at 73 and 200 degrees
    const double rule[4][2][2] = {
        {{89.480859369143305, 96.844068859523051}, {752.55099999116305, 790.52728660397213}},
        {{94.799373725616062, 102.01233760418317}, {707.02186495812322, 742.70858713983376}},
        {{109.29879858506824, 116.35383825978236}, {584.32064556060149, 613.83609787406995}},
        {{120.08873773809868, 126.95214309055385}, {419.10093038324454, 440.30287389001263}},
    };
    double worst = -INFINITY;
    for (size_t cut = 0; cut < 4; cut++) {
        const pattern_cut& standard = s.alone.standard.cuts[cut];
        SCOPED_TRACE(standard.elevation_deg);
        EXPECT_EQ(s.together.cuts[cut].elevation_deg, in.elevations_deg[cut]);
        for (size_t k = 0; k < 2; k++) {
            size_t azimuth = k == 0 ? 73 : 200;
            EXPECT_NEAR(standard.e_th[azimuth] / rule[cut][k][0], 1.0, 1e-9);
            EXPECT_NEAR(standard.e_std[azimuth] / rule[cut][k][1], 1.0, 1e-9);
        }
        EXPECT_EQ(s.alone.cut_limit_mv_m[cut], standard.e_aug);
        // NEC's currents are not quite the rule's sinusoids: the pattern parts from E_th as it rises
        const std::vector<double>& modelled =
            cut == 0 ? s.alone.drive.field_mv_m : s.alone.drive.elevated_mv_m[cut - 1];
        EXPECT_LT(largest_gap(modelled, standard.e_th, s.alone.drive.rms_mv_m), cut == 0 ? 1e-3 : 0.03);
        worst = std::max(worst, s.together.cuts[cut].largest_excess_db);
    }
    // the verdict takes the worst elevation: here the horizon's
    EXPECT_EQ(s.together.largest_excess_db, worst);
    EXPECT_EQ(s.together.largest_elevation_deg, 0.0);
    EXPECT_EQ(s.together.cuts[0].excess_db, s.together.excess_db);
}

} // namespace
