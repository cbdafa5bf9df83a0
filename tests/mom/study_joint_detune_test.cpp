/*
 * Runs the joint detuning of structures whose fields couple and holds its answer against two
 * others: the detuning of each by its own plane-wave reactance, and a brute search over a grid. In
 * each test the calls build on one another: array_study_run solves the array, study_detune takes
 * that study, and study_detune_jointly takes both results with the same inputs. study_case_of then
 * works out a trial set of bases from the study's s.alone and s.network, so a trial needs no
 * second array_study_run.
 */
#include "mom/study_joint_detune.h"

#include "cardioid.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

array_structure structure(const char* name, double height_wl, double distance_km, double direction_deg)
{
    return {name, height_wl, distance_km, direction_deg, study_base::grounded, 0.0, 0.3};
}

// Two 0.62 wl structures 200 m out in the null, 5 degrees apart: each exceeds alone, and detuned
// each by its own plane-wave reactance they still do, coupled as they stand.
study_inputs coupled_pair()
{
    return cardioid({structure("A", 0.62, 0.2, 0.0), structure("B", 0.62, 0.2, 5.0)});
}

TEST(StudyJointDetune, BringsTwoCoupledStructuresWithinWhereThePlaneWaveReactancesDoNot)
{
    study_inputs in = coupled_pair();
    array_study s = array_study_run(in);
    ASSERT_EQ(array_study_error(s), "");
    ASSERT_TRUE(s.each[0].exceeds && s.each[1].exceeds);
    study_detuned plane = study_detune(in, s);
    ASSERT_EQ(plane.error, "");
    // The joint search has something to prove only if the plane-wave reactances fail on this pair.
    EXPECT_TRUE(plane.result.exceeds) << plane.result.largest_excess_db;
    study_joint_detune joint = study_detune_jointly(in, s, plane);
    ASSERT_EQ(joint.error, "");
    EXPECT_FALSE(joint.plane_wave_within);
    EXPECT_FALSE(joint.result.exceeds) << joint.result.largest_excess_db;
    // the reactances found, given as the structures' bases, are the pattern reported
    std::vector<array_structure> given = in.structures;
    // Both entries hold a number because both structures are detuned here; one left alone would
    // have NaN in its place.
    for (size_t i = 0; i < given.size(); i++) {
        given[i].base = study_base::reactance;
        given[i].reactance_ohms = joint.reactance_ohms[i];
    }
    // Exact equality, with no tolerance: the reported result has to be the very case these
    // reactances give.
    EXPECT_EQ(study_case_of(in, s.alone, s.network, given).largest_excess_db, joint.result.largest_excess_db);
}

TEST(StudyJointDetune, NoPairOfReactancesOnAGridDoesBetter)
{
    study_inputs in = coupled_pair();
    array_study s = array_study_run(in);
    ASSERT_EQ(array_study_error(s), "");
    study_joint_detune joint = study_detune_jointly(in, s, study_detune(in, s));
    ASSERT_EQ(joint.error, "");
    // both reactances over a grid of angles X = 300 tan(t) ohms, the open base among them
    constexpr int steps = 90;
    std::vector<array_structure> grid = in.structures;
    double best = INFINITY;
    for (int i = 0; i < steps; i++) {
        for (int k = 0; k < steps; k++) {
            int at[2] = {i, k};
            for (size_t n = 0; n < 2; n++) {
                // Steps of 2 degrees from -90: index 45 is 0 ohms, index 60 is 30 degrees, or 300
                // * 0.577 = 173 ohms.
                double t = -M_PI / 2.0 + at[n] * M_PI / steps;
                // At -pi/2 the tangent has no finite value, so the insulated base stands there.
                // +pi/2 would be the same open base, which is why the loop ends one step before
                // it.
                grid[n].base = at[n] == 0 ? study_base::insulated : study_base::reactance;
                grid[n].reactance_ohms = 300.0 * std::tan(t);
            }
            best = std::min(best, study_case_of(in, s.alone, s.network, grid).largest_excess_db);
        }
    }
    // One-sided, since a 2 degree grid can miss the best point by more than the search does; the
    // 1e-3 dB is slack for where the search stops.
    EXPECT_LE(joint.result.largest_excess_db, best + 1e-3);
}

TEST(StudyJointDetune, WhereThePlaneWaveReactancesAlreadyDoItSaysSo)
{
    study_inputs in = cardioid({structure("A", 0.25, 0.3, 0.0)});
    array_study s = array_study_run(in);
    ASSERT_EQ(array_study_error(s), "");
    study_detuned plane = study_detune(in, s);
    study_joint_detune joint = study_detune_jointly(in, s, plane);
    ASSERT_EQ(joint.error, "");
    EXPECT_TRUE(joint.plane_wave_within);
    EXPECT_LE(joint.result.largest_excess_db, plane.result.largest_excess_db);
}

TEST(StudyJointDetune, AStructureNotDetunedKeepsItsBase)
{
    study_inputs in = cardioid({structure("far", 0.15, 16.0, 90.0), structure("near", 0.25, 0.3, 0.0)});
    array_study s = array_study_run(in);
    ASSERT_EQ(array_study_error(s), "");
    study_joint_detune joint = study_detune_jointly(in, s, study_detune(in, s));
    ASSERT_EQ(joint.error, "");
    // The reactances keep the order of in.structures, and NaN marks the one left as it was: 0.0
    // would read as a real reactance.
    EXPECT_TRUE(std::isnan(joint.reactance_ohms[0]));
    EXPECT_FALSE(std::isnan(joint.reactance_ohms[1]));
}

} // namespace
