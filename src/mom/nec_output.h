#pragma once

#include <complex>
#include <string>
#include <vector>

// What a KELMOVIX deck needs from nec2c's printed output.

struct nec_current {
    int tag, segment;
    std::complex<double> amps;
};

// One direction of the pattern: E theta at the pattern's range, in V/m.
struct nec_pattern_point {
    double theta_deg, phi_deg;
    std::complex<double> e_theta;
};

struct nec_output {
    // empty when the output was read whole; otherwise the cause
    std::string error;
    std::vector<nec_current> currents;
    std::vector<nec_pattern_point> pattern;
    bool has_input;
    std::complex<double> input_impedance;
    double input_power_w;
};

// The output of a deck of one run.
nec_output nec_output_parse(const std::string& text);

// Every run of a deck in order: one for each radiation pattern, each with the currents and the
// input parameters printed since the pattern before.
struct nec_runs {
    // empty when the output was read whole; otherwise the cause, and the runs read before it
    std::string error;
    std::vector<nec_output> runs;
};
nec_runs nec_output_runs(const std::string& text);
