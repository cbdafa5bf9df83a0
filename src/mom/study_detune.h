#pragma once

#include "mom/array_study.h"

// Detuning the structures that cause an excess with a lossless reactance at their bases, and the
// study with them so detuned: the network is the one already run, so the array needs no new run.

struct structure_detune {
    // the reactance that makes the structure's re-radiated ground-level field smallest, in ohms
    // (infinite: an open base), from the cross-check's compensation-theorem circle
    double reactance_ohms;
    // the field that remains over the grounded structure's
    double residual_share;
    // false when the residual is more than a tenth of the grounded field
    bool detunes;
    // the series resistance the reactance was found with and stands with
    double loss_ohms;
};

struct study_detuned {
    std::string error;
    // one a structure; `detuned` says whether it was given its detuning reactance
    std::vector<bool> detuned;
    std::vector<structure_detune> detuning;
    study_case result;
};

// Every structure that causes an excess alone (all of them when only together they do) given the
// reactance that detunes it, the others as they stand; `s` must have run without an error. The
// reactances come from the cross-check of each structure alone in a grazing wave, all of them in
// one nec2c process.
study_detuned study_detune(const study_inputs& in, const array_study& s);
