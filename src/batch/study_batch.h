// `batch --study`: each row's structure studied with the array, its verdict and figures as
// columns after the batch's own.
#pragma once

#include "cases/structure_case.h"
#include "cases/study_structures.h"
#include "mom/array_study.h"

#include <future>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct batch_study {
    // the station; its frequency is each row's
    study_inputs station;
    bool detune = false;
    // the options' skirt and lattice, which each row's cells change
    std::optional<skirt_request> skirt;
    std::optional<lattice_faces> lattice;
    // the array alone at each frequency, modelled once for all the rows at it
    std::mutex lock;
    std::map<double, std::shared_future<study_alone>> alone;
};

// The columns' names, after the batch's.
void study_batch_append_names(std::vector<std::string>& names, bool detune);

// Studies the row's structure with the array and appends its cells; the cause of a row that
// could not be studied goes to `errors`, its cells left empty.
void study_batch_append_cells(std::string& csv, batch_study& study, const structure_result& row,
    const typed_wire& wire, const std::string& deck_name, std::vector<std::string>& errors);
