// NAD27 to NAD83 with PROJ, through kelmovix-datum (src/datum), a program of its own,
// since this one is linked whole and Debian has no archive of libproj: it lists the
// transformations the user's PROJ data allows (the NADCON grid where it is there, else
// shifts without a grid), takes for each point the most accurate one whose area holds
// it, as PROJ itself chooses, and applies it, so that the one named is the one used.
#pragma once

#include "fcc/records.h"

#include <vector>

namespace fcc {

struct nad27_point {
    double latitude_deg = 0;
    double longitude_deg = 0;
};

// Each point in NAD83 with the transformation that moved it. A point no transformation
// covers is left where it is, said so, with no accuracy. Throws datum_error.
std::vector<datum_shift> nad27_to_nad83(
    const std::vector<nad27_point>& points, const proj_programs& programs = {});

// Each system's `nad83` from its NAD27 position.
void convert_positions(std::vector<am_antenna_system>& systems, const proj_programs& programs = {});

} // namespace fcc
