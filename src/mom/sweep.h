#pragma once

#include "mom/cross_check.h"

#include <string>
#include <vector>

// The textbook estimate and the three moment-method results over the whole range of heights.

constexpr double sweep_first_wl = 0.05;
constexpr double sweep_step_wl = 0.0025;
constexpr int sweep_heights = 231;

struct sweep_row {
    double ant_wl;
    mom_result mom;
};

// Every height for the station and structure data of `in` (its height is not used), run over
// `threads` threads (0: one per core); each row's kept decks are named after its height, the
// chart's estimate on the chart's wavelength and the model's wire on the physical one. The
// options' skirt keeps its metres at every height, a bond above a height's top (or within 2 radii
// below it) made at the top.
std::vector<sweep_row> mom_sweep(const re_rad_inputs& in, const mom_options& options, unsigned threads = 0);
