// The station of a study as typed: the towers (or one AM tower), the frequency, the nominal power,
// the RMS of the licensed pattern, its augmentations and the azimuth step; shared by `study` and
// `batch --study`.
#pragma once

#include "cli/mom_case.h"
#include "mom/array_study.h"

#include <string>
#include <vector>

namespace CLI {
class App;
}

struct study_station_flags {
    std::string towers, am_tower, freq, power, rms, augment, step;
};

// The options; with `freq`, --freq too (the batch takes the frequency from each row).
void study_station_flags_add(CLI::App& mode, study_station_flags& flags, bool freq);

// The station into `in` (its towers, frequency when typed, power, RMS, augmentations, step, and the
// settings' nec2c options), or false with every cause in `errors`.
bool study_station_read(const study_station_flags& flags, const mom_settings& settings, study_inputs& in,
    std::vector<std::string>& errors);
