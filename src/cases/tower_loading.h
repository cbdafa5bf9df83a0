// 47 CFR 73.160's top-loaded (top_loaded_switch 1) and sectionalized (2) towers as the study
// models them, and the special formulas (3, 6, 7, 8) it refuses: one reading for the data's
// towers and the study's own towers file.
#pragma once

#include "model/vertical_pattern.h"

#include <optional>
#include <string>

// "" when the model takes the tower; otherwise why not, naming it.
std::string tower_loading_refusal(const std::string& tower, int top_loaded_switch);

// What the model makes of a top-loaded or sectionalized tower, said beside its result; ""
// for a plain one.
std::string tower_loading_note(const std::string& tower, int top_loaded_switch, double height_deg);

// The tower's f(theta) as the rule gives it: top-loaded from heights A and B, sectionalized from A
// to D; a plain tower of `height_deg` where the switch is 0 or its heights are not all there.
tower_shape tower_shape_of(int top_loaded_switch, double height_deg, std::optional<double> a_deg,
    std::optional<double> b_deg, std::optional<double> c_deg, std::optional<double> d_deg);
