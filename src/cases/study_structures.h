// The structures of a study, checked with the units and ranges of one estimate: from the
// estimate's options, or from a CSV file with the batch's column names.
#pragma once

#include "cases/mom_case.h"
#include "cases/structure_case.h"
#include "mom/array_deck.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

// How a structure's base and wire are typed: `base` is grounded (or empty), insulated or a
// reactance in ohms; the radius in metres, or a face width in metres with its faces; a skirt's
// cells, which change the options' skirt (on the options' lattice where the cells give none).
struct typed_wire {
    typed_value base, radius, face_width, faces;
    skirt_texts skirt = {};
    std::optional<skirt_request> options_skirt = std::nullopt;
    std::optional<lattice_faces> options_lattice = std::nullopt;
};

// The base, radius and skirt of `wire` into `s`; false, with the causes in `errors`, when they
// cannot be read. A skirt stands on a grounded base: its reactance, when given, is the lead's, and
// without one the ring is bonded to the base; a bond height left out is marked to be found.
bool study_wire_of(
    const typed_wire& wire, double default_radius_m, array_structure& s, std::vector<std::string>& errors);

// The structure that `typed` stands for at `freq_text` MHz, named `name`; nothing, with the causes
// in `errors`, when it cannot be studied. The study needs no field or efficiency, so stand-ins in
// range let every other value be checked as for one estimate.
std::optional<array_structure> study_structure_of(typed_structure typed, const typed_wire& wire,
    const std::string& freq_text, const std::string& name, double default_radius_m,
    std::vector<std::string>& errors);

// Every row of `file` (named `path` in messages), its errors each with its line.
std::vector<array_structure> study_read_structures(std::FILE* file, const std::string& path,
    const std::string& freq_text, double default_radius_m, std::vector<std::string>& errors);
