#pragma once

#include <string>
#include <vector>

// The standard pattern of a directional AM station in the horizontal plane (47 CFR 73.150, 73.152).

// Where a tower's spacing and orientation are measured from: the array's reference point, or the
// tower in the row before, as FCC data gives them.
enum class array_ref { origin, previous };

struct array_element {
    double field_ratio;
    double phase_deg;
    // electrical degrees, and degrees true
    double spacing_deg, orientation_deg;
    array_ref ref;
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
    // the theoretical RMS at 1 km, in mV/m
    double rms_mv_m;
    // the nominal power, in kW
    double power_kw;
    std::vector<augmentation> augmentations;
    // the azimuth step in degrees; it divides 360
    double step_deg = 1.0;
};

struct standard_pattern {
    // empty when the pattern was computed; otherwise the cause
    std::string error;
    double k, q, e_rss;
    // one entry a step from azimuth 0, fields in mV/m at 1 km
    std::vector<double> azimuth_deg, e_th, e_std, e_aug;
    double rms_th, rms_std, rms_aug;
};

// The horizontal RMS of the array with k = 1.
double unit_pattern_rms(const std::vector<array_element>& elements);
// The theoretical field of the unit pattern (k = 1) at an azimuth, in degrees true.
double unit_pattern_field(
    const std::vector<array_element>& elements, const std::vector<array_position>& at, double azimuth_deg);
// The RMS of fields sampled at evenly spaced azimuths round the whole circle.
double pattern_rms(const std::vector<double>& fields);

standard_pattern standard_pattern_compute(const pattern_inputs& in);
