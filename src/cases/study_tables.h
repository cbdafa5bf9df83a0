// The study's own CSV files: the array's towers and the augmentations of its standard pattern.
#pragma once

#include "mom/array_deck.h"

#include <cstdio>
#include <string>
#include <vector>

// The radius of a tower or structure without one, as the cross-check's wire.
constexpr double study_default_radius_m = 0.5;

// The towers of `file`, one a row, named `path` in messages; `errors` holds each fault with its
// line.
std::vector<array_tower> study_read_towers(
    std::FILE* file, const std::string& path, std::vector<std::string>& errors);

std::vector<augmentation> study_read_augmentations(
    std::FILE* file, const std::string& path, std::vector<std::string>& errors);
