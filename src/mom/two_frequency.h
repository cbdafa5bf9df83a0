#pragma once

#include <string>
#include <vector>

// A detuning network for a structure near several stations: one base reactance at each station's
// frequency, and the two-element L/C network whose reactance is both of two. A passive lossless
// network's reactance rises with frequency between its poles (Foster's reactance theorem), so a
// series L-C, rising through one zero, and a parallel L-C, rising through one pole, are the only
// two-element networks, and two reactances fit one of them or neither.

enum class lc_kind { series, parallel };

struct lc_network {
    lc_kind kind;
    double inductance_uh, capacitance_pf;
    // where the network's reactance is zero (series) or infinite (parallel)
    double resonance_mhz;
};

// One station's frequency and the base reactance that detunes the structure there (infinite: an
// open base).
struct station_reactance {
    double freq_mhz, reactance_ohms;
};

struct two_frequency_network {
    // each that fits: a series one first, then a parallel one
    std::vector<lc_network> networks;
    // when none does, why not
    std::string none;
};

// The networks whose reactance is each of the two, or why no two-element network is.
two_frequency_network lc_network_for(const station_reactance& a, const station_reactance& b);

// The network's reactance at `freq_mhz`, in ohms (infinite at a parallel network's resonance).
double lc_reactance(const lc_network& n, double freq_mhz);

const char* lc_kind_name(lc_kind kind);

// A parallel network resonant between the two frequencies: a trap, inductive below, capacitive above.
bool lc_is_trap(const lc_network& n, const station_reactance& a, const station_reactance& b);
