// The tower-construction notice of 47 CFR 1.30002 for one station and one structure from
// FCC data, counted in the physical wavelength, with the pairs a small change would flip.
#pragma once

#include "model/screening.h"

struct rule_inputs {
    double freq_mhz;
    bool directional;
    double distance_km;
    double height_m; // the structure's overall height above ground
    // How far off the station's position may be, from its datum conversion, in metres.
    double position_accuracy_m;
};

struct rule_verdict {
    fcc_screening screening;
    double wavelength_m; // c / f
    double height_deg;   // the structure's electrical height in that wavelength
    // "1.30002(a)" for a non-directional station, "1.30002(b)" for a directional one.
    const char* paragraph;
    // The distance verdict flips when the distance moves by the position's accuracy, or
    // when the limit is counted in 300/f metres; the height verdict when the height is.
    bool distance_borderline, height_borderline;
};

rule_verdict judge_pair(const rule_inputs& in);

// How far from a station a structure can stand and still be within the rule's distance or
// borderline to it, km.
double rule_reach_km(double freq_mhz, bool directional, double position_accuracy_m);
