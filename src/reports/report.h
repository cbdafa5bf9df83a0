// What `kelmovix estimate` prints: an aligned text report or one JSON object.
#pragma once

#include "cases/mom_case.h"
#include "cases/structure_case.h"

#include <string>

// With `mom`, the moment-method cross-check run with `settings` beside the estimate.
std::string estimate_report(
    const structure_result& result, const structure_mom* mom = nullptr, const mom_settings& settings = {});
// The same values with their units in the key names; what is missing is null.
std::string estimate_json(
    const structure_result& result, const structure_mom* mom = nullptr, const mom_settings& settings = {});
