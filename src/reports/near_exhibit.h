// The near mode's question of one station or one proposed structure as an exhibit: the
// station's identity and towers from the FCC's data, each structure within reach with its
// registration and verdict, and the site to scale, on one HTML page that prints section by
// section.
#pragma once

#include "near/near_question.h"
#include "reports/exhibit_context.h"
#include "reports/near_output.h"

#include <string>
#include <vector>

struct near_exhibit_request {
    near_question question; // station or site
    const near_answer* answer;
    // What was asked, as typed: the call sign or facility id, or the site's position.
    std::string asked;
    // The proposed structure of the site question; null for the station question.
    const fcc::asr_structure* site = nullptr;
    // Columns the cross-check or the study added, each pair's cells in the answer's order.
    std::vector<const near_extra_columns*> extras = {};
    bool textbook_reach = false;
};

std::string near_exhibit(const near_exhibit_request& request, const exhibit_context& context);
