// One structure near one station, as typed on the command line or in a CSV row, checked,
// converted and assessed with the same units, ranges and model as the calculation screen.
#pragma once

#include "cases/frequency_text.h"
#include "cases/typed_value.h"
#include "model/screening.h"

#include <optional>
#include <string>
#include <vector>

enum class station_kind { both, non_directional, directional };

// The structure as typed. Either `distance` or the four coordinates are given; an empty
// `number` means not given.
struct typed_structure {
    typed_value field;      // unit "km" or "mi": mV/m at 1 km or at 1 mile
    typed_value freq;       // unit "kHz" or "MHz"; without one, in `freq_bare`
    typed_value height;     // unit "wl", "ft", "m" or "deg"
    typed_value distance;   // unit "mi", "ft", "km" or "m"
    typed_value efficiency; // a fraction
    typed_value direction;  // degrees true, optional
    typed_value station_lat, station_lon, lat, lon;
    station_kind station = station_kind::both;
    typed_value am_tower; // the AM tower's height, as `height` is; optional
    bare_frequency freq_bare = bare_frequency::mhz;
};

// Every value that could be worked out; what could not stays empty and `errors` says why.
struct structure_result {
    std::optional<double> field_1km, freq, wavelength_m;
    std::optional<double> height_wl, height_ft, height_m, height_deg;
    // The height in physical wavelengths (c / f), as the moment-method model takes it (the chart's
    // and the screen's is `height_wl`, on 299.7 m at 1 MHz): wavelengths and degrees as typed,
    // feet and metres over c / f.
    std::optional<double> physical_wl;
    std::optional<double> dist_km, direction, effect;
    // The positions read from coordinates, in degrees, where all four were given and read,
    // and how each was given ("--station-at 40d00m00sN,75d00m00sW").
    std::optional<double> station_lat, station_lon, lat, lon;
    std::string station_position_from, position_from;
    station_kind station = station_kind::both;
    // The screening needs frequency, height and distance; the estimate all five values in range.
    std::optional<fcc_screening> fcc_nd, fcc_da;
    std::optional<double> chart_field, re_rad_1km, re_rad_1mi, ripple_db;
    // The AM tower's height, kept only within the chart's heights, as the structure's.
    std::optional<double> am_tower_wl, am_tower_deg, am_tower_physical_wl;
    std::vector<std::string> errors;
};

structure_result assess_structure(const typed_structure& typed);
