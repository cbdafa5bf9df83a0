// The radius of a polar pattern plot: dB relative to a reference field (the RMS) down to a floor,
// so that nulls and minor lobes can be read, or mV/m on a linear radius.
#pragma once

#include <string>
#include <vector>

enum class plot_scale { db, linear };

// How far below the reference the dB plot's centre lies.
constexpr double polar_floor_db = 40.0;

struct polar_ring {
    // the ring's radius in the scale's units, and what it is labelled
    double at;
    std::string label;
};

struct polar_scale {
    plot_scale kind;
    // the field that is 0 dB, mV/m at 1 km (the dB scale's)
    double reference_mv_m;
    // the outer ring, in the scale's units
    double outer;

    // A field's radius in the scale's units: from 0 at the centre (the floor, on the dB scale, which
    // holds every field below it) to `outer` at the edge.
    double radius_of(double field_mv_m) const;
    std::vector<polar_ring> rings() const;
    // What the radius is, for the plot's caption.
    std::string caption() const;
};

// A scale whose outer ring is a round value above every field of `curves`.
polar_scale polar_scale_for(
    plot_scale kind, double reference_mv_m, const std::vector<const std::vector<double>*>& curves);
