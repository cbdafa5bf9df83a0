// A batch's rows worked out: each row's structure assessed and its output row, its messages
// and its map entry written into its block's output; with the cross-check, the rows of a block
// modelled together in few nec2c processes.
#pragma once

#include "batch/batch_columns.h"
#include "batch/study_batch.h"
#include "cases/mom_case.h"
#include "formats/csv.h"
#include "maps/map_files.h"

#include <cstdint>
#include <string>
#include <vector>

// What every row of one batch is worked out with.
struct batch_work {
    batch_places places;
    std::size_t header_size;
    std::string in_name;
    const mom_settings* mom; // null: no cross-check
    batch_study* study;      // null: no study
    bool has_am_tower;       // the cross-check with the ripple, from the am_tower column
    bool has_skirt = false;  // the cross-check with a skirt, from the options or the columns
    bool has_also = false;   // the cross-check at other stations' frequencies too
    bool maps = false;       // each row with coordinates goes into the maps too
    std::vector<std::string> header;
    // The input columns written out again: not those that carry the name of a column this
    // batch adds, so that a batch can be run again on its own output.
    std::vector<bool> passed_through;
    bool spreadsheet_safe = false;
};

// What a block's rows give: their output rows, their messages and their map entries.
struct chunk_output {
    std::string csv;
    std::string errors; // one line each, for stderr
    std::size_t rows = 0;
    bool any_error = false;
    map_contents map;
    std::size_t rows_off_the_map = 0;
};

// A block of rows as cut from the input and the output worked out from them. A chunk is
// used again and again, so that its bytes and its text keep their memory.
struct batch_chunk {
    csv_block block;
    chunk_output out;
    std::string fault; // where splitting stopped: the rows before it are in `out`
    // Where the block ends in the input: the rows written count for the share done, not the
    // rows read ahead of them.
    std::uint64_t in_offset = 0;
};

// The rows of `work`'s block worked out into its output.
void work_chunk(batch_chunk& work, const batch_work& how);
