// The study's own CSV files: the array's towers and the augmentations of its standard pattern.
#pragma once

#include "mom/array_deck.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

// The radius of a tower or structure without one, as the cross-check's wire.
constexpr double study_default_radius_m = 0.5;

// A tower's electrical height, the chart's 0.05 to 0.625 wavelength, as for the AM tower of
// one structure: the towers' file and the towers read from the FCC's data alike.
constexpr double study_tower_min_deg = 18.0;
constexpr double study_tower_max_deg = 225.0;

// The towers of `file`, one a row, named `path` in messages; `errors` holds each fault with its
// line, `notes` what the model makes of a top-loaded or sectionalized tower.
std::vector<array_tower> study_read_towers(std::FILE* file, const std::string& path,
    std::vector<std::string>& errors, std::vector<std::string>& notes);

// The towers, and the augmentations, as study_read_towers and study_read_augmentations read
// them back; `loading` holds each tower's top_loaded_switch and its heights A to D, or is empty.
struct tower_loading_row {
    int top_loaded_switch;
    std::optional<double> a_deg, b_deg, c_deg, d_deg;
};
std::string study_towers_csv(
    const std::vector<array_tower>& towers, const std::vector<tower_loading_row>& loading);
std::string study_augmentations_csv(const std::vector<augmentation>& augmentations);

std::vector<augmentation> study_read_augmentations(
    std::FILE* file, const std::string& path, std::vector<std::string>& errors);
