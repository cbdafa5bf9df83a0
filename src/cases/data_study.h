// A directional station's study from the FCC's data: its towers, RMS, power and
// augmentations as the database gives them, with the structures within its reach standing
// where the data put them, measured from its position as the array's reference point.
#pragma once

#include "cases/mom_case.h"
#include "cases/study_tables.h"
#include "mom/array_study.h"
#include "near/near_question.h"

#include <string>
#include <vector>

struct data_study {
    study_inputs in;
    // The row of each structure of `in.structures`, in their order.
    std::vector<const near_row*> rows;
    // Why a row's structure is not in the study; by row, empty for those that are.
    std::vector<std::string> left_out;
    // Each tower's top_loaded_switch and heights A to D, for its towers file.
    std::vector<tower_loading_row> loading;
    // Why the station cannot be studied at all; empty when it can.
    std::string error;
};

// The station of `rows` (one antenna system's pairs) with their structures.
data_study data_study_of(const fcc::am_antenna_system& system, const std::vector<const near_row*>& rows,
    const mom_settings& settings);
