#pragma once

#include "mom/array_study.h"
#include "mom/compensation.h"

// Detuning the structures that cause an excess with a lossless reactance at their bases, and the
// study with them so detuned: the network is the one already run, so this needs no new array run.

struct structure_detune {
    std::string error;
    // the reactance that makes the structure's re-radiated ground-level field smallest, in ohms
    double reactance_ohms;
    // that field over the grounded structure's
    double residual_share;
    // false when the residual is more than a tenth of the grounded field
    bool detunes;
};

constexpr double detuned_residual_share = 0.1;

// On the compensation-theorem circle of the structure's base (the one of the tuned maximum), the
// point nearest zero.
structure_detune detuning_on_circle(const base_port& p);

// The structure alone in a grazing wave, grounded and driven at its base: two nec2c runs.
structure_detune structure_detuning(
    const array_structure& s, double freq_mhz, const nec_run_options& nec, const std::string& name);

struct study_detuned {
    std::string error;
    // one a structure; `detuned` says whether it was given its detuning reactance
    std::vector<bool> detuned;
    std::vector<structure_detune> detuning;
    study_case result;
};

// Every structure that causes an excess alone (all of them when only together they do) given the
// reactance that detunes it, the others as they stand; `s` must have run without an error.
study_detuned study_detune(const study_inputs& in, const array_study& s);
