#pragma once

#include <string>
#include <vector>

// NEC-2 input decks for vertical wires over a perfect ground.

// A vertical wire from z1 to z2 (metres) standing at (x, y).
struct nec_wire {
    double x, y, z1, z2, radius;
    int segments;
};

// A series resistance and reactance, in ohms, on one segment of a wire (tags count from 1).
struct nec_load {
    int tag = 1;
    int segment = 1;
    double resistance = 0.0;
    double reactance = 0.0;
};

enum class nec_excitation { plane_wave, base_voltage };

// The currents nec2c prints: every segment's, the first segment's of the first wire, or none.
enum class nec_currents { all, base, none };

struct nec_deck {
    // one CM card a line; nec2c fails on a line much longer than 80 characters
    std::vector<std::string> comment;
    std::vector<nec_wire> wires;
    bool extended_kernel;
    double freq_mhz;
    nec_excitation excitation;
    // runs after the first on the same geometry, each with its own excitation; the matrix is
    // factored once for them all
    std::vector<nec_excitation> then;
    std::vector<nec_load> loads;
    // ground-level azimuths of the pattern, evenly spread from 0 degrees
    int azimuths;
    nec_currents currents = nec_currents::all;
};

enum class structure_base { grounded, insulated };

// The wire of a structure, or the reason it cannot be modelled.
struct structure_wire {
    nec_wire wire;
    bool extended_kernel;
    std::string refusal;
};

// NEC's own wavelength, which sets the segments' electrical length; the wire's height comes from
// the chart's 299.7 m, so that a kept deck holds the structure as the report states it.
constexpr double light_m_per_us = 299.792458;
// Segment rules: this many where the wire allows, more on a wire so long that a segment would pass
// a twentieth of a wavelength, fewer on a wire too thick for them, and never fewer than the least.
constexpr int standard_segments = 40;
constexpr double max_segment_wl = 0.05;
constexpr int least_segments = 8;
// Below 8 radii the thin-wire kernel loses accuracy; below 2 even the extended one does.
constexpr double thin_kernel_radii = 8.0;
constexpr double min_segment_radii = 2.0;

// A vertical wire `ant_wl` wavelengths high at `freq_mhz`, standing at (x, y); an insulated one
// starts `gap_m` above the ground with its lower end free, its top at the same height.
structure_wire structure_wire_at(double ant_wl, double freq_mhz, double radius_m, structure_base base,
    double gap_m, double x = 0.0, double y = 0.0);
// One wire structure in the grazing wave, or driven at its base with 1 V.
nec_deck structure_deck(const structure_wire& s, double freq_mhz, nec_excitation excitation);
// The deck's cards, one a line, ending with EN.
std::string nec_deck_text(const nec_deck& deck);
// Several decks as one, for one nec2c process: each new geometry after an NX card.
std::string nec_joined_text(const std::vector<nec_deck>& decks);
