// The textbook estimate of one station and structure from FCC data, with the batch's model,
// units and ranges.
#pragma once

#include <optional>
#include <string>

struct textbook_inputs {
    std::optional<double> field_1km; // toward the structure, mV/m at 1 km
    double freq_mhz;
    double height_m;
    double distance_km;
    std::optional<double> efficiency; // the data give none: the user does
};

struct textbook_result {
    std::optional<double> field_1km;
    double height_wl, height_deg; // in the chart's wavelength, as the batch's are
    std::optional<double> chart_field, re_rad_1km, re_rad_1mi, ripple_db;
    std::string error; // why there is no estimate; empty when there is one
};

textbook_result textbook_estimate(const textbook_inputs& in);
