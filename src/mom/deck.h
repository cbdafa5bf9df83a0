#pragma once

#include <string>
#include <vector>

// NEC-2 input decks for vertical wires over a perfect ground.

struct nec_point {
    double x, y, z;
};

// A straight wire between two points (metres), in `segments` segments.
struct nec_wire {
    nec_point from, to;
    double radius;
    int segments;
};

// A vertical wire from z1 to z2 standing at (x, y).
nec_wire nec_vertical(double x, double y, double z1, double z2, double radius, int segments);

// One segment of one wire (tags count from 1, in the order of the deck's wires).
struct nec_port {
    int tag = 1;
    int segment = 1;
};

// A series resistance and reactance, in ohms, on one segment of a wire.
struct nec_load {
    int tag = 1;
    int segment = 1;
    double resistance = 0.0;
    double reactance = 0.0;
};

// A grazing plane wave with E vertical (1 V/m incident), or 1 V across a segment.
enum class nec_excitation { plane_wave, base_voltage };

struct nec_source {
    nec_excitation excitation;
    // where the 1 V stands; unused by the plane wave
    nec_port at;
};

// The currents nec2c prints: every segment's, one segment's (the deck's `printed`), or none.
enum class nec_currents { all, base, none };

// The far-field points of every run, at 1000 m: NEC's theta from the zenith and phi
// counter-clockwise from +x, each from its first angle in equal steps.
struct nec_pattern {
    int thetas = 1;
    double theta_deg = 90.0, theta_step_deg = 0.0;
    int phis = 1;
    double phi_deg = 0.0, phi_step_deg = 0.0;
};

// NEC's phi runs counter-clockwise from +x (east), an azimuth clockwise from north: each is 90
// degrees less the other, the azimuth taken into 0 to 360.
double nec_phi_deg(double azimuth_deg);
double azimuth_of_nec_phi(double phi_deg);

// `count` ground-level azimuths evenly spread from phi = 0.
nec_pattern nec_azimuths(int count);

struct nec_deck {
    // one CM card a line; nec2c fails on a line much longer than 80 characters
    std::vector<std::string> comment;
    std::vector<nec_wire> wires;
    bool extended_kernel;
    nec_currents currents = nec_currents::all;
    nec_port printed;
    std::vector<nec_load> loads;
    double freq_mhz;
    // one run each, in order, on the same geometry: the matrix is factored once for them all
    std::vector<nec_source> sources;
    nec_pattern pattern;
    // patterns after the first, each a card of its own after every source: nec2c prints each as a
    // run of its own, with no currents
    std::vector<nec_pattern> further_patterns;
};

// One card: its two letters and its fields as written.
struct nec_card {
    std::string name;
    std::vector<std::string> fields;
};

// A number as every card writes it, to nine significant figures.
std::string nec_number(double v);
// The deck's cards, without the EN that ends a deck.
std::vector<nec_card> nec_cards(const nec_deck& deck);
// Cards one a line.
std::string nec_cards_text(const std::vector<nec_card>& cards);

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
// The points a deck's pattern asks for.
int nec_pattern_points(const nec_deck& deck);
// The deck's cards, one a line, ending with EN.
std::string nec_deck_text(const nec_deck& deck);
// Several decks as one, for one nec2c process: each new geometry after an NX card.
std::string nec_joined_text(const std::vector<nec_deck>& decks);
