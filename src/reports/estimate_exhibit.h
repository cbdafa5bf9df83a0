// The estimate of one structure, with its moment-method cross-check where it was asked for, as an
// exhibit: one HTML page with its site sketch inline, that prints section by section.
#pragma once

#include "cases/mom_case.h"
#include "cases/structure_case.h"
#include "reports/exhibit_context.h"

#include <string>

std::string estimate_exhibit(const structure_result& result, const structure_mom* mom,
    const mom_settings& settings, const exhibit_context& context);
