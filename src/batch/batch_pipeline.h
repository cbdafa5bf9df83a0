// The batch's pipeline: blocks of rows cut from the input are worked on a worker a CPU and
// written in input order by one writer thread, with no more of them in flight than the limits
// allow, so that memory stays bounded however long the input.
#pragma once

#include "batch/batch_row_work.h"
#include "files/output_target.h"
#include "mom/worker_pool.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

struct pipeline_settings {
    csv_block_limits limits;  // what one block holds
    std::size_t most_pending; // blocks handed over and not yet written
    // rows done and rows per second on stderr, once the run takes over a second, counted from
    // `start`; the share done of `in_size` bytes where that is known (not 0)
    bool progress = false;
    std::chrono::steady_clock::time_point start;
    std::uint64_t in_size = 0;
    const mom_settings* mom = nullptr; // why no nec2c run starts is said once, not on every row
    map_output* maps = nullptr;        // null: no maps asked for
};

struct pipeline_outcome {
    bool any_error = false;    // a row had an error
    bool write_failed = false; // the output's message is the caller's to give
    std::string fault;         // the first the input met: nothing after it was written
    std::size_t rows_off_the_map = 0;
};

// Writes `header` to `out`, then every block of `cutter`'s rows as `how` works it out on the
// pool's workers. Stops at a fault of the input or a failed write.
pipeline_outcome batch_pipeline_run(csv_cutter& cutter, output_target& out, const std::string& header,
    const pipeline_settings& settings, const batch_work& how, worker_pool& pool);
