// The study as an exhibit for the FCC, the other party or a client: one HTML page with its
// pictures inline, that prints section by section.
#pragma once

#include "reports/exhibit_context.h"
#include "reports/study_output.h"

std::string study_exhibit(const study_run& run, const exhibit_context& context);

class html_page;

// The study's sections from the array modelled to its results; with `of` ("KZZ1 night") each is
// headed "The study of KZZ1 night: ...", for an exhibit that holds it among others.
void study_exhibit_sections(
    html_page& page, const study_run& run, const exhibit_context& context, const std::string& of);
