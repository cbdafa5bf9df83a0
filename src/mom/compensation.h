#pragma once

#include <complex>
#include <string>

// The base of a grounded wire seen as a port: its short-circuit current and field in the wave
// (the grounded run) and its input impedance and field when driven with 1 V (the driven run).
struct base_port {
    std::complex<double> short_current, short_field, impedance, driven_field;
};

// The field with a lossless reactance at the base: the load acts as a source of -jX I at the port.
// The program takes the maximum from the circle below; this is the formula the tests hold
// against nec2c runs with the load in place.
std::complex<double> loaded_field(const base_port& p, double reactance);

struct tuned_maximum {
    std::string error;
    double field;
    // the base reactance that gives it, in ohms (infinite: an open base)
    double reactance;
};

// The largest field over every lossless base reactance. As the reactance runs over the real line the
// field runs round a circle, so the largest is the circle's point farthest from zero; it lies near,
// not exactly at, the reactance that cancels the input reactance.
tuned_maximum tuned_max(const base_port& p);
