// What `kelmovix study` prints and writes: the report, the JSON object and the CSV of the
// azimuths.
#pragma once

#include "mom/study_joint_detune.h"

#include <string>

struct study_run {
    study_inputs in;
    array_study study;
    bool detune;
    study_detuned detuned;
    // the same structures detuned together in the array's own field
    study_joint_detune joint;
    std::string station_name; // its controls made visible; empty where none was given
};

// The verdict of one case: "exceeds the standard pattern" or "within the standard pattern" for a
// directional station, the 2 dB of 1.30002(a) for a non-directional one.
std::string study_verdict(const study_inputs& in, const study_case& c);
// The figure beside it: the largest excess or the smallest margin and its azimuth, or the largest
// change from the tower alone.
std::string study_verdict_figure(const study_inputs& in, const study_case& c);

// A base reactance as the cross-check gives it: to three figures, and past a few kilo-ohms,
// where the model's segments do not converge it, as very large.
std::string study_reactance_text(double ohms);

// How a structure stands: its base, or its skirt (a skirted one's radius with it) with its bond
// height, given or found, and its ring's connection to the base.
std::string study_base_text(const array_structure& s);

// Where the standard pattern's Q came from: the rule's formula, the database's or --q.
std::string q_origin_text(const study_inputs& in, const standard_pattern& p);
std::string study_text(const study_run& run);
std::string study_json(const study_run& run);
std::string study_csv(const study_run& run);
