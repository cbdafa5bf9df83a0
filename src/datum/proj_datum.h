// What PROJ's library answers: the transformations from NAD27 to NAD83 that the user's
// PROJ data can apply, the installation that answer depends on, and a transformation
// applied to points.
#pragma once

#include "datum/operation.h"

#include <proj.h>
#include <stdexcept>

struct proj_error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Ballparks (no shift at all) left out, and those without an area or a PROJ string, which
// cannot be applied where they belong. Those without a grid go by way of WGS 84: naming it
// the one pivot spares PROJ a search through every other, half its time.
std::vector<datum_operation> search_operations(PJ_CONTEXT* context);

// What the search's answer depends on: PROJ's release, its database, the folders its grids
// are found in (a grid added or removed changes its folder), the network's use and the
// environment's settings for PROJ. Empty when the answer cannot be kept (grids from the
// network come and go).
std::string installation_of(PJ_CONTEXT* context);

// The points through the operation's pipeline, each none where it cannot be moved.
std::vector<std::optional<geodetic_point>> apply_pipeline(
    PJ_CONTEXT* context, const std::string& pipeline, const std::vector<geodetic_point>& points);
