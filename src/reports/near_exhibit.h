// The near mode's question of one station or one proposed structure as an exhibit: the
// station's identity and towers from the FCC's data, each structure within reach with its
// registration and verdict, and the site to scale, on one HTML page that prints section by
// section.
#pragma once

#include "near/near_question.h"
#include "reports/exhibit_context.h"
#include "reports/near_output.h"
#include "reports/study_output.h"

#include <string>
#include <vector>

// A directional antenna system's moment-method study, with the structures within its reach.
struct near_exhibit_study {
    const fcc::am_antenna_system* system;
    const study_run* run;
};

struct near_exhibit_request {
    near_question question; // station or site
    const near_answer* answer;
    // What was asked, as typed: the call sign or facility id, or the site's position.
    std::string asked;
    // The proposed structure of the site question; null for the station question.
    const fcc::asr_structure* site = nullptr;
    // Columns the cross-check or the study added, each pair's cells in the answer's order.
    std::vector<const near_extra_columns*> extras = {};
    // Each study that has a result, its sections after the results as the study's exhibit gives them.
    std::vector<near_exhibit_study> studies = {};
    bool textbook_reach = false;
    // An efficiency was given, so each pair has a textbook estimate or the reason it has none.
    bool estimated = false;
};

std::string near_exhibit(const near_exhibit_request& request, const exhibit_context& context);
