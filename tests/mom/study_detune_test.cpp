/*
 * Runs the array study on a cardioid with structures near it, detunes what causes the excess in
 * the pattern, and checks the study that results. The order is fixed: array_study_run comes first,
 * and study_detune takes both its inputs and its result. The detuned flags and the reactances are
 * read by the structure's position in the input list.
 */
#include "mom/study_detune.h"

#include "cardioid.h"

#include <gtest/gtest.h>

namespace {

// The reactance matters to the test that uses study_base::reactance; grounded structures leave it
// at 0.
array_structure structure(
    double height_wl, double distance_km, double direction_deg, study_base base, double reactance_ohms = 0.0)
{
    return {"S", height_wl, distance_km, direction_deg, base, reactance_ohms, 0.3};
}

TEST(StudyDetune, DetuningRemovesTheExcessOfAResonantStructureInTheNull)
{
    study_inputs in = cardioid({structure(0.25, 0.3, 0.0, study_base::grounded)});
    array_study s = array_study_run(in);
    ASSERT_EQ(array_study_error(s), "");
    // Without an excess to begin with, the checks on its removal would show nothing.
    ASSERT_TRUE(s.together.exceeds);
    study_detuned d = study_detune(in, s);
    ASSERT_EQ(d.error, "");
    ASSERT_EQ(d.detuned, std::vector<bool>{true});
    EXPECT_TRUE(d.detuning[0].detunes);
    EXPECT_FALSE(d.result.exceeds) << d.result.largest_excess_db;
    EXPECT_LT(d.result.largest_excess_db, s.together.largest_excess_db - 3.0);
}

TEST(StudyDetune, OnlyTheStructureThatCausesTheExcessIsDetuned)
{
    study_inputs in = cardioid(
        {structure(0.15, 16.0, 90.0, study_base::grounded), structure(0.25, 0.3, 0.0, study_base::grounded)});
    array_study s = array_study_run(in);
    ASSERT_EQ(array_study_error(s), "");
    study_detuned d = study_detune(in, s);
    ASSERT_EQ(d.error, "");
    // The short structure 16 km away comes first in the list and stays as it was; the resonant one
    // at 0.3 km is second.
    EXPECT_EQ(d.detuned, (std::vector<bool>{false, true}));
    EXPECT_FALSE(d.result.exceeds);
}

// A base condition is a load on the port the network already has: the same structure given its
// detuning reactance as its own base gives the detuned study's result.
TEST(StudyDetune, AReactanceBaseGivenOutrightMatchesTheDetunedStudy)
{
    study_inputs in = cardioid({structure(0.25, 0.3, 0.0, study_base::grounded)});
    array_study s = array_study_run(in);
    ASSERT_EQ(array_study_error(s), "");
    study_detuned d = study_detune(in, s);
    ASSERT_EQ(d.error, "");

    study_inputs loaded =
        cardioid({structure(0.25, 0.3, 0.0, study_base::reactance, d.detuning[0].reactance_ohms)});
    array_study direct = array_study_run(loaded);
    ASSERT_EQ(array_study_error(direct), "");
    EXPECT_NEAR(direct.together.largest_excess_db, d.result.largest_excess_db, 1e-9);
}

} // namespace
