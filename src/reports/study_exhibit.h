// The study as an exhibit for the FCC, the other party or a client: one HTML page with its
// pictures inline, that prints section by section.
#pragma once

#include "reports/exhibit_context.h"
#include "reports/study_output.h"

std::string study_exhibit(const study_run& run, const exhibit_context& context);
