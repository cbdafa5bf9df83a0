#pragma once

#include <string>

// A tower's vertical-plane radiation characteristic f(theta) (47 CFR 73.160), and what its assumed
// sinusoidal current gives at the horizon, from which its loss current follows.

enum class tower_kind { plain, top_loaded, sectionalized };

// Heights in electrical degrees: `height_deg` is the physical height (of the lower section when
// sectionalized, A), `loading_deg` the apparent height's excess over it (B); a sectionalized tower
// also has its whole physical height (C) and its upper section's excess (D).
struct tower_shape {
    tower_kind kind = tower_kind::plain;
    double height_deg = 0.0;
    double loading_deg = 0.0;
    double total_height_deg = 0.0;
    double upper_loading_deg = 0.0;
};

// The apparent electrical height: G = A + B, or H = C + D for a sectionalized tower.
double tower_apparent_height_deg(const tower_shape& t);

// Why the shape has no f(theta), or empty: a height of none, a section upside down, or an assumed
// current that radiates nothing along the ground.
std::string tower_shape_error(const tower_shape& t);

// f(theta) at an elevation of 0 to 90 degrees: 1 at the horizon, 0 at the zenith.
double vertical_factor(const tower_shape& t, double elevation_deg);

// The horizon field of the tower in mV/m at 1 km for 1 A at the current's loop of its lower section
// (its sinusoid's amplitude), and the largest current along the tower for that 1 A: at the loop where
// the tower reaches it, else at the base or at a section's top.
double tower_horizon_mv_m_per_amp(const tower_shape& t);
double tower_peak_current_share(const tower_shape& t);
