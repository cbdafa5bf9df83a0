// The array studies' station: two equal quarter-wave towers a quarter-wave apart on a north line,
// the north one leading by 90 degrees, so that the null is due north; 5 kW and 1000 mV/m RMS at
// 1 MHz.
#pragma once

#include "mom/array_study.h"

#include <utility>
#include <vector>

inline study_inputs cardioid(std::vector<array_structure> structures)
{
    study_inputs in{};
    in.freq_mhz = 1.0;
    in.towers = {{"S", {1.0, 0.0, 0.0, 0.0, array_ref::origin}, 90.0, 0.5},
        {"N", {1.0, 90.0, 90.0, 0.0, array_ref::origin}, 90.0, 0.5}};
    in.structures = std::move(structures);
    in.rms_mv_m = 1000.0;
    in.power_kw = 5.0;
    return in;
}
