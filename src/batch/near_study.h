// `kelmovix near --study`: each directional station with every structure within its reach in
// place at once and each alone, the stations on every CPU the process may use.
#pragma once

#include "cases/mom_case.h"
#include "near/near_question.h"

#include <string>
#include <vector>

#include "reports/near_output.h"
#include "reports/study_output.h"

// One entry a row of `answer`, in its order, the cells of near_study_columns: the structure
// alone with the array (its verdict, the largest excess, negative for the smallest margin,
// and its azimuth), every structure of the station's study together, what the model makes
// of the data as an approximation, and why there is no study.
// Each studied station's towers and augmentations as the study's own CSV files, named for it:
// "KZZ1-8000003-towers.csv" and "KZZ1-8000003-augment.csv".
struct near_study_file {
    std::string name, text;
};

// A station studied to its end, for the exhibit.
struct near_studied {
    const fcc::am_antenna_system* system;
    study_run run;
};

// With `files`, the towers and augmentations of every station studied go there too, and with
// `studied` each study that has a result. The columns are `failed` when a station's model had
// no result.
near_extra_columns near_study_run(const near_answer& answer, const mom_settings& settings,
    std::vector<near_study_file>* files, std::vector<near_studied>* studied = nullptr);
