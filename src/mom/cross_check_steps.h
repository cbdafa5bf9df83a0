#pragma once

#include "mom/cross_check.h"

// A structure's cross-check before and after its nec2c runs, shared by the one structure run as
// three decks and the many joined into one deck.

struct structure_runs {
    // the textbook number and, when the structure cannot be modelled, the cause
    mom_result result;
    double incident_fld, freq;
    structure_wire grounded, insulated;
};

// The textbook number and the two wires, or the refusal in `result.error`.
structure_runs structure_runs_for(const re_rad_inputs& in, const mom_options& options);

// The result from the three runs' outputs, each read whole and holding what its deck asked for.
mom_result structure_runs_result(const structure_runs& s, const nec_output& wave, const nec_output& lifted,
    const nec_output& driven, double loss_ohms, double coil_q);
