#pragma once

#include <complex>
#include <string>

// The base of a grounded wire seen as a port: its short-circuit current and field in the wave
// (the grounded run) and its input impedance and field when driven with 1 V (the driven run).
struct base_port {
    std::complex<double> short_current, short_field, impedance, driven_field;
};

// The field with a base reactance and a series loss, in ohms: the load acts as a source of -load I
// at the port.
std::complex<double> loaded_field(const base_port& p, double reactance, double loss_ohms = 0.0);

// Every base reactance with a series `loss_ohms` puts the field on one circle; the results below
// are its points farthest from and nearest to zero.

struct tuned_maximum {
    std::string error;
    double field;
    // the base reactance that gives it, in ohms (infinite: an open base)
    double reactance;
};

// The largest field over every base reactance. It lies near, not exactly at, the reactance that
// cancels the input reactance.
tuned_maximum tuned_max(const base_port& p, double loss_ohms = 0.0);

// Past this a reactance at the base is not converged at the model's segments (near the wire's
// anti-resonance it doubles with each doubling of them), and is given as very large.
constexpr double very_large_reactance_ohms = 2000.0;

// A residual above this share of the grounded field is no detuning: the structure needs more
// than a base reactance (a skirt, say).
constexpr double detuned_share = 0.1;

// A reactance as the inductor (uH) or the capacitor (pF) that is it at `freq_mhz`: 0 for the other
// kind, and both 0 for an open base or a reactance past very_large_reactance_ohms.
struct reactance_part {
    double inductance_uh, capacitance_pf;
};
reactance_part reactance_component(double reactance_ohms, double freq_mhz);

struct base_detuning {
    std::string error;
    // the base reactance that makes the field smallest, in ohms (infinite: an open base)
    double reactance;
    // the field that remains, and the grounded field it is measured against, both with the loss
    double residual, grounded;
    bool detunes;
    // the series resistance the reactance was found with
    double loss_ohms;
};

// The smallest field over every base reactance.
base_detuning detuning(const base_port& p, double loss_ohms = 0.0);

// The smallest field over every reactance of a coil or capacitor of quality `coil_q` (0: a
// lossless one), its loss |X| / Q in series beside `loss_ohms`: the loss depends on the reactance
// it is found with, so the two are found together. The grounded field is measured with
// `loss_ohms` alone.
base_detuning detuning_with_coil(const base_port& p, double loss_ohms, double coil_q);
