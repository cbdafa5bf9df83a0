#pragma once

#include "mom/cross_check.h"

#include <optional>

// The pattern ripple a structure causes in a non-directional station: the AM tower driven at its
// base, alone and with the structure as a grounded passive wire beside it, both at the same input
// power, compared over 360 ground-level azimuths.

struct am_tower {
    double ant_wl, radius_m;
};

struct ripple_result {
    std::string error;
    // the largest deviation of the pattern with the structure from the one without, in dB
    double max_deviation_db;
    // where it occurs, in degrees clockwise from the direction of azimuth 0
    double worst_azimuth_deg;
    // the pattern with the structure beside its own RMS circle, as pattern_circle_deviation gives it
    double above_rms_db, below_rms_db;
};

// The deviation of the pattern `beside` from `alone`, both taken at 1 W into the tower.
ripple_result ripple_compare(const nec_output& alone, const nec_output& beside);

struct ripple_pair {
    ripple_result grounded;
    // with the structure detuned, when asked for and the grounded ripple was found
    std::optional<ripple_result> detuned;
};

// mom_ripple with the structure grounded and, given a `detuning` reactance, detuned too: the
// tower alone and beside each in one nec2c process, the same figures as the runs apart. With
// the decks kept, each is run on its own.
ripple_pair mom_ripples(double freq, double ant_wl, double dist, double direction, const am_tower& tower,
    const mom_options& options, std::optional<double> detuning);

// The structure `ant_wl` high at `dist` km in `direction` degrees from the tower; its radius and
// base loss are the options'. With a `base_reactance` (infinite: an open base) the structure is
// loaded with it, as when it is detuned, and its decks are kept as tower-detuned.
ripple_result mom_ripple(double freq, double ant_wl, double dist, double direction, const am_tower& tower,
    const mom_options& options, double base_reactance = 0.0);
