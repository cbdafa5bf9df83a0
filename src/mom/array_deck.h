#pragma once

#include "model/standard_pattern.h"
#include "mom/deck.h"
#include "mom/skirt.h"

#include <optional>
#include <string>
#include <vector>

// A directional array and the structures near it as one NEC geometry over a perfect ground: every
// wire stands on the ground with a source in its base segment, and one deck runs each source in turn
// on the same factored matrix.

struct array_tower {
    std::string name;
    array_element element;
    double height_deg, radius_m;
};

// How a structure stands: on the ground, on an insulator (an open base), or on a lossless reactance.
enum class study_base { grounded, insulated, reactance };

struct array_structure {
    std::string name;
    // in physical wavelengths (c / f), as the towers' degrees are
    double height_wl;
    // from the array's reference point
    double distance_km, direction_deg;
    study_base base;
    double reactance_ohms;
    double radius_m;
    // in series with the reactance: a lossy detuning network
    double loss_ohms = 0.0;
    // a skirt on the grounded structure: its port, base and reactance are then the lead's between
    // the ring and the base
    std::optional<skirt_geometry> skirt = std::nullopt;
    // the skirt's bond height was left out: study_find_skirt_tops finds it before the array is run
    bool skirt_top_found = false;
};

// nec2c's matrix grows with the square of the segments: these many wires of 40 segments stay
// within tens of megabytes and a few seconds.
constexpr size_t array_max_towers = 16;
constexpr size_t array_max_structures = 24;
// Skirts take many short segments: a model with them takes at most these many, a matrix of about
// 100 MB that nec2c factors in some seconds.
constexpr int array_most_skirted_segments = 2500;

struct array_geometry {
    // empty when every wire can be modelled; otherwise the cause
    std::string refusal;
    std::vector<std::string> comment;
    // the towers first, then the structures, tag i + 1 the wire i: a tower's or a plain structure's
    // one wire, a skirted structure's tower, skirt, ring and lead
    std::vector<nec_wire> wires;
    // one a tower, then one a structure: the base segment, or a skirt's lead
    std::vector<nec_port> ports;
    bool extended_kernel;
    double freq_mhz;
    // the pattern's azimuths, from 0 degrees true in steps of this many degrees; the step divides 360
    double step_deg;
    // elevations above the horizon whose patterns each source also gives, in degrees
    std::vector<double> elevations_deg;
};

// The metres east and north of a point `distance_km` away in `direction_deg` true.
array_position array_metres(double distance_km, double direction_deg);

array_geometry array_geometry_of(const std::vector<array_tower>& towers,
    const std::vector<array_structure>& structures, double freq_mhz, double step_deg);

int array_azimuths(const array_geometry& g);

// The deck: the geometry, then for each port a source of 1 V and the ground-level pattern.
nec_deck array_deck(const array_geometry& g);
std::string array_deck_text(const array_geometry& g);
