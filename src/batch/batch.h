// `kelmovix batch`: structures from CSV in, the same rows with their estimates out.
#pragma once

#include "batch/study_batch.h"
#include "cases/mom_case.h"
#include "files/output_target.h"
#include "maps/map_files.h"

#include <cstdio>
#include <string>

struct batch_output {
    // rows done and rows per second on stderr, once the batch runs over a second
    bool progress = false;
    // cells that a spreadsheet would run as formulas made inert
    bool spreadsheet_safe = false;
};

// Reads CSV from `in` (named `in_name` in messages) and writes the result to `out`, in
// input order, the rows worked on all cores. Returns the exit status: 0, 1 when a row had
// an error, 2 when the input is not a table of structures or the output cannot be written.
// The batch stops at the first write that fails, and leaves its message to the caller:
// `out.finish()` names the cause.
// With `mom`, every row gets the moment-method cross-check as well, and the pattern ripple
// where it has an AM tower; a row whose cross-check fails is a row with an error.
// With `maps`, the rows that have coordinates go into the maps asked for as well; with `study`,
// every row's structure is studied with the station's array as well.
int run_batch(std::FILE* in, const std::string& in_name, output_target& out, batch_output how,
    const mom_settings* mom = nullptr, const map_paths* maps = nullptr, batch_study* study = nullptr);
