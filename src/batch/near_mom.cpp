/*
 * Cuts the answer's rows into blocks, has a worker pool cross-check the blocks, and strings their
 * cells together again, one row of cells a pair. Within a block the rows first become structures,
 * then requests that point at them, and assess_mom_all fills the requests in place. The result
 * lines up with the answer as long as the pool gives its results in the order of the blocks.
 */
#include "batch/near_mom.h"

#include "batch/batch_columns.h"
#include "mom/worker_pool.h"

#include <algorithm>

namespace {

// As the batch joins them: a nec2c process a block of pairs.
constexpr std::size_t pairs_a_process = 16;

// The pair as the cross-check takes a structure: the textbook estimate's inputs and result.
structure_result structure_of(const near_row& row, double freq_mhz, double efficiency)
{
    structure_result r;
    r.freq = freq_mhz;
    r.field_1km = row.estimate.field_1km;
    r.height_wl = row.estimate.height_wl;
    r.height_deg = row.estimate.height_deg;
    r.dist_km = row.geometry.distance_km;
    r.direction = row.geometry.bearing_from_station_deg;
    r.effect = efficiency;
    r.re_rad_1km = row.estimate.re_rad_1km;
    return r;
}

} // namespace

near_extra_columns near_mom_run(const near_answer& answer, const mom_settings& settings, double efficiency)
{
    std::vector<std::size_t> blocks;
    for (std::size_t first = 0; first < answer.rows.size(); first += pairs_a_process)
        blocks.push_back(first);
    // the skirt's and the other stations' columns where the options ask for them, as in a batch
    mom_shown shown{
        .am_tower = false, .skirt = settings.skirt.has_value(), .also = !settings.also_freq_mhz.empty()};
    auto check_block = [&](std::size_t first) {
        // The last block may be short: 40 rows give blocks from 0, 16 and 32, the last ending at
        // 40.
        std::size_t end = std::min(first + pairs_a_process, answer.rows.size());
        std::vector<structure_result> structures;
        for (std::size_t i = first; i < end; i++) {
            const near_row& row = answer.rows[i];
            structures.push_back(structure_of(row, row.station->frequency_khz / 1000.0, efficiency));
        }
        // The requests keep pointers into `structures`, so that vector must be full before the
        // first is taken: a later push_back could move its elements. The deck number counts
        // through the whole answer, not the block, so blocks run at the same time share no name.
        std::vector<mom_request> requests;
        for (std::size_t i = first; i < end; i++)
            requests.push_back({.result = &structures[i - first],
                .settings = settings,
                .deck_name = "pair" + std::to_string(i + 1),
                .mom = {}});
        assess_mom_all(requests);
        // The block's cells, and whether a pair in it had an error; one such pair marks the whole
        // run as failed, yet its cells still go out.
        std::pair<std::vector<std::vector<std::string>>, bool> checked{{}, false};
        for (const mom_request& request : requests) {
            checked.first.push_back(batch_mom_cells(request.mom, shown));
            checked.second = checked.second || !mom_errors(request.mom).empty();
        }
        return checked;
    };
    near_extra_columns columns{.names = batch_mom_names(shown), .rows = {}, .failed = false};
    for (auto& [block, failed] : worker_pool_map(blocks, check_block)) {
        for (std::vector<std::string>& cells : block)
            columns.rows.push_back(std::move(cells));
        columns.failed = columns.failed || failed;
    }
    return columns;
}
