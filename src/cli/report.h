// What `kelmovix estimate` prints: an aligned text report or one JSON object.
#pragma once

#include "cli/structure_case.h"

#include <string>

std::string estimate_report(const structure_result& result);
// The same values with their units in the key names; what is missing is null.
std::string estimate_json(const structure_result& result);
