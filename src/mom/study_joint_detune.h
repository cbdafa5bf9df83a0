#pragma once

#include "mom/study_detune.h"

// The structures that are detuned, detuned together in place: the base reactances that, all at once
// and in the array's own field, leave the pattern with the most margin below its limit (or the
// least excess), found on the network already run, with no new nec2c run.

struct study_joint_detune {
    std::string error;
    // one a structure, in the inputs' order: the joint reactance of each one detuned (infinite: an
    // open base), NaN for the others, which stand as they are given
    std::vector<double> reactance_ohms;
    study_case result;
    // whether the reactances of the structures alone in a grazing wave already bring the pattern
    // within its limit
    bool plane_wave_within;
};

// Starting from the plane-wave reactances of `plane_wave`, each detuned structure's reactance in
// turn takes the value that most lowers the study's largest excess (for one tower, its largest
// change over the 2 dB), until a round lowers it no more.
study_joint_detune study_detune_jointly(
    const study_inputs& in, const array_study& s, const study_detuned& plane_wave);

// The figure the joint detuning lowers: the largest excess in dB, or for one tower its largest
// change over the 2 dB of 1.30002(a).
double study_detune_objective(const study_inputs& in, const study_case& c);
