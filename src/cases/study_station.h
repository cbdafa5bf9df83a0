// The station of a study as typed: the towers (or one AM tower), the frequency, the nominal power,
// the RMS of the licensed pattern, its augmentations and the azimuth step; shared by `study` and
// `batch --study`.
#pragma once

#include "cases/mom_case.h"
#include "mom/array_study.h"
#include "station/units.h"

#include <string>
#include <vector>

// The US limit of an AM station's power, and a floor below any licence.
constexpr value_range power_range{0.001, 50.0}; // kW
constexpr value_range rms_range{1.0, 100000.0}; // mV/m at 1 km
constexpr value_range q_range{0.0, 10000.0};    // mV/m at 1 km, a licence's own Q
constexpr value_range step_range{0.1, 45.0};    // degrees
// elevations above the horizon; straight up a vertical tower sends nothing
constexpr value_range elevation_range{0.0, 89.0}; // degrees

struct study_station_flags {
    std::string towers, am_tower, freq, power, rms, q, augment, step;
};

// The station into `in` (its towers, frequency when typed, power, RMS, augmentations, step, and the
// settings' nec2c options), or false with every cause in `errors`.
bool study_station_read(const study_station_flags& flags, const mom_settings& settings, study_inputs& in,
    std::vector<std::string>& errors);

// `--elevation DEG[,DEG...]` into the elevations studied, in the order typed, or false with every
// cause in `errors`; each once, and only for a directional station.
bool study_elevations_read(const std::string& text, study_inputs& in, std::vector<std::string>& errors);
