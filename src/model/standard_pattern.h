#pragma once

#include "model/vertical_pattern.h"

#include <optional>
#include <string>
#include <vector>

// The standard pattern of a directional AM station (47 CFR 73.150, 73.152), in the horizontal plane
// and at elevations above it.

// Where a tower's spacing and orientation are measured from: the array's reference point, or the
// tower in the row before, as FCC data gives them.
enum class array_ref { origin, previous };

struct array_element {
    double field_ratio;
    double phase_deg;
    // electrical degrees, and degrees true
    double spacing_deg, orientation_deg;
    array_ref ref;
    // the tower's f(theta); needed above the horizon and for k from the power
    tower_shape shape{};
};

// A tower's place from the array's reference point, in electrical degrees east and north.
struct array_position {
    double east_deg, north_deg;
};

// Every element's place, with `previous` rows referred to the origin.
std::vector<array_position> array_positions(const std::vector<array_element>& elements);

// The augmented field at a central azimuth, over a span of degrees centred on it.
struct augmentation {
    double azimuth_deg, span_deg, radiation_mv_m;
};

struct pattern_inputs {
    std::vector<array_element> elements;
    // the theoretical RMS at 1 km, in mV/m; 0 takes k from the power
    double rms_mv_m;
    // the nominal power, in kW
    double power_kw;
    std::vector<augmentation> augmentations;
    // the azimuth step in degrees; it divides 360
    double step_deg = 1.0;
    // the elevations of the cuts, in degrees above the horizon (0 up to 90)
    std::vector<double> elevations_deg = {};
    // the station's own Q in mV/m at 1 km where its licence gives one; none computes the rule's
    std::optional<double> q_mv_m = {};
};

// The pattern round the circle at one elevation: one entry a step from azimuth 0, fields in mV/m at
// 1 km, and their RMS over that circle.
struct pattern_cut {
    double elevation_deg;
    std::vector<double> e_th, e_std, e_aug;
    double rms_th, rms_std, rms_aug;
};

struct standard_pattern {
    // empty when the pattern was computed; otherwise the cause
    std::string error;
    double k, q, e_rss;
    // whether q is the one given rather than the rule's formula
    bool q_given;
    // whether k came from the power (the hemisphere's radiation with 1 ohm at each tower's loop)
    bool k_from_power;
    // the horizontal plane
    std::vector<double> azimuth_deg, e_th, e_std, e_aug;
    double rms_th, rms_std, rms_aug;
    // one a requested elevation, in the order asked
    std::vector<pattern_cut> cuts;
};

// The horizontal RMS of the array with k = 1.
double unit_pattern_rms(const std::vector<array_element>& elements);
// The theoretical field of the unit pattern (k = 1) at an azimuth, in degrees true, and an elevation.
double unit_pattern_field(const std::vector<array_element>& elements, const std::vector<array_position>& at,
    double azimuth_deg, double elevation_deg = 0.0);
// The RMS of fields sampled at evenly spaced azimuths round the whole circle.
double pattern_rms(const std::vector<double>& fields);

// How far a pattern's highest field rises above its own RMS circle and its lowest falls below it,
// in dB, both figures of distance and so neither negative; a pattern with a null falls without
// bound (infinity).
struct circle_deviation {
    double above_db, below_db;
};
circle_deviation pattern_circle_deviation(const std::vector<double>& fields);

// g(theta) of the rule's Q: f(theta) of the shortest tower (by apparent height), flattened as the rule
// asks where that tower is taller than a half wave.
double q_vertical_factor(const std::vector<array_element>& elements, double elevation_deg);

// The k that puts `power_kw` into the array: the power radiated into the hemisphere (the horizontal
// mean square of the unit pattern at each elevation, from the towers' Bessel terms, integrated over
// elevation by Simpson's rule) plus the loss of 1 ohm at each tower's loop (its base below a quarter
// wave), with eta0 taken as 120 pi ohms. 0 when the shapes give no pattern.
double k_for_power(const std::vector<array_element>& elements, double power_kw);

standard_pattern standard_pattern_compute(const pattern_inputs& in);
