#pragma once

#include "mom/deck.h"

#include <optional>
#include <string>
#include <vector>

// A detuning skirt on a grounded tower: wires a short way off the tower's axis, bonded to the tower
// at the top height, joined near the bottom by a ring, and a reactance between the ring and the
// grounded base. The reactance stands in a lead from the ring down to the ground.

struct skirt_geometry {
    // 3 or 4 round the tower, or 1 for a single detuning wire
    int wires;
    // the wires' distance from the tower's axis, the ring's height and the bond's, in metres
    double offset_m, bottom_m, top_m;
};

// The skirt's wires are modelled as copper detuning wire of this radius.
constexpr double skirt_wire_radius_m = 0.01;
// The thin-wire model holds while the skirt stands at least this many tower radii off the axis,
// two radii clear of the tower's surface.
constexpr double skirt_least_offset_radii = 3.0;

// The most segments of one skirt's model: two runs of it take about 2 s.
constexpr int skirt_most_segments = 1500;

bool skirt_wires_allowed(int wires);

struct skirt_model {
    // empty when the geometry can be modelled; otherwise the reason
    std::string refusal;
    std::vector<nec_wire> wires;
    // the lead's segment at the ground: the network's port
    nec_port port;
};

// The tower (`tower_wl` wavelengths high, of radius `tower_radius_m`) with its skirt, in segments
// of one length: the tower's own, or shorter where the skirt's gap to the tower is. The thin-wire
// kernel throughout: NEC-2's extended kernel does not hold at the junctions of wires.
skirt_model skirt_model_at(double tower_wl, double freq_mhz, double tower_radius_m, const skirt_geometry& s);

// The tower and skirt in the grazing wave with the port shorted, then driven with 1 V at the port,
// the port's current printed.
nec_deck skirt_deck(const skirt_model& m, const skirt_geometry& s, double freq_mhz);

// What is asked of a skirt: its geometry and, when given, the reactance it has (the re-check of an
// existing skirt); without `find_top` the geometry's bond height is the one used, with it the one
// that leaves the least field is found.
struct skirt_request {
    skirt_geometry geometry;
    bool find_top;
    std::optional<double> reactance_ohms;
    // the wires' distance from the structure's faces, when so given: the geometry's offset from
    // the axis is found from it with the lattice's faces
    std::optional<double> face_offset_m = std::nullopt;
};

struct skirt_result {
    // empty when the skirt was modelled; otherwise the cause
    std::string error;
    // as modelled: with `find_top`, the bond height found
    skirt_geometry geometry;
    bool top_found, reactance_given;
    // the reactance between ring and base, found or given, in ohms (infinite: an open ring); the
    // inductor in uH or capacitor in pF it is at the station's frequency, 0 for the other kind and
    // past very_large_reactance_ohms
    double reactance_ohms, inductance_uh, capacitance_pf;
    // the field it leaves, mV/m, and its share of the grounded tower's without the skirt
    double at_1km, at_1mi, share;
    // false when that share is more than a tenth
    bool detunes;
    int segments;
};
