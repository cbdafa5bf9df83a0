/*
 * Studies one batch row's structure with the station's array and appends the outcome as CSV
 * fields. study_row checks the row, builds its inputs from a copy of the station, runs the models
 * and fills the cells, returning an error text or an empty one. The array alone is shared by rows
 * of one frequency through a map of futures under a lock. The names and the cells are written from
 * one table of columns, which keeps them in step.
 */
#include "batch/study_batch.h"

#include "cases/study_tables.h"
#include "formats/csv.h"
#include "formats/number_text.h"
#include "mom/study_detune.h"
#include "mom/study_skirt_top.h"
#include "reports/study_output.h"
#include "station/units.h"

namespace {

struct study_cells {
    std::string verdict, excess_db, azimuth_deg, detuned_verdict, error;
};

// A column and the member of study_cells it shows; those with needs_detune are written only when
// detuning is asked for.
struct study_column {
    const char* name;
    bool needs_detune = false;
    std::string study_cells::*cell;
};

const study_column study_columns[] = {
    {.name = "study_verdict", .cell = &study_cells::verdict},
    {.name = "study_excess_db", .cell = &study_cells::excess_db},
    {.name = "study_azimuth_deg", .cell = &study_cells::azimuth_deg},
    {.name = "study_detuned_verdict", .needs_detune = true, .cell = &study_cells::detuned_verdict},
    {.name = "study_error", .cell = &study_cells::error},
};

// The array alone at the row's frequency: the first row at it models it, the others wait for it.
study_alone alone_at(batch_study& study, const study_inputs& in)
{
    // The map's key is the frequency alone, so the first row's result has to hold for any other
    // row at that frequency.
    std::promise<study_alone> made;
    std::shared_future<study_alone> alone;
    bool first = false;
    {
        // The lock covers the lookup and the insertion, not the model run: rows at other
        // frequencies go on meanwhile, and those at this one find the future and wait in get().
        std::lock_guard guard(study.lock);
        auto found = study.alone.find(in.freq_mhz);
        if (found == study.alone.end()) {
            alone = made.get_future().share();
            study.alone.emplace(in.freq_mhz, alone);
            first = true;
        } else {
            alone = found->second;
        }
    }
    if (first)
        made.set_value(study_alone_run(in));
    return alone.get();
}

// For a directional station the largest excess (negative: the smallest margin); for one tower
// the largest change from the tower alone.
void figure_cells(const study_inputs& in, const study_case& c, study_cells& cells)
{
    bool directional = study_directional(in);
    cells.verdict = study_verdict(in, c);
    cells.excess_db = shortest_text(directional ? c.largest_excess_db : c.largest_change_db);
    cells.azimuth_deg = shortest_text(directional ? c.largest_azimuth_deg : c.change_azimuth_deg);
}

// An empty return means either that the cells are filled or that the row was refused elsewhere and
// they stay empty. The checks come before the model runs, so a row that cannot be studied costs
// none.
std::string study_row(batch_study& study, const structure_result& row, const typed_wire& wire,
    const std::string& deck_name, study_cells& cells)
{
    // a value the row's own error column refuses already is not told again
    if (!row.freq || !row.height_wl || !in_range(*row.height_wl, ant_wl_range) || !row.dist_km ||
        !in_range(*row.dist_km, dist_range))
        return "";
    if (!row.direction)
        return "direction is missing: the study needs the structure's direction from the array's "
               "reference point";
    std::vector<std::string> errors;
    // the row's values are checked already; only its base and wire are left to read
    array_structure s{};
    if (!study_wire_of(wire, study_default_radius_m, s, errors))
        return errors.front();
    s.name = deck_name;
    s.height_wl = *row.physical_wl;
    s.distance_km = *row.dist_km;
    s.direction_deg = *row.direction;

    // A copy, because rows worked out at the same time share `study`; the row's frequency and
    // structure must not reach the others.
    study_inputs in = study.station;
    in.freq_mhz = *row.freq;
    in.structures = {s};
    in.deck_name = deck_name;
    if (skirt_tops_found tops = study_find_skirt_tops(in); !tops.error.empty())
        return "study: " + tops.error;
    study_alone alone = alone_at(study, in);
    if (!alone.error.empty())
        return "study: " + alone.error;
    port_network network = study_network_run(in, in.structures, deck_name + "-with");
    array_study result{alone, study_case_of(in, alone, network, in.structures), {}, network};
    if (!result.together.error.empty())
        return "study: " + result.together.error;
    // The row has a single structure, so the case together is also its case alone.
    result.each = {result.together};
    // Filled in before the detuning is tried: a row whose detuning fails keeps these figures
    // beside its error.
    figure_cells(in, result.together, cells);
    if (!study.detune)
        return "";
    study_detuned detuned = study_detune(in, result);
    if (!detuned.error.empty())
        return "study: " + detuned.error;
    cells.detuned_verdict = study_verdict(in, detuned.result);
    return "";
}

} // namespace

// `detune` must be the same as the batch_study's, or the header and the rows would differ in
// width.
void study_batch_append_names(std::vector<std::string>& names, bool detune)
{
    for (const study_column& column : study_columns)
        if (detune || !column.needs_detune)
            names.push_back(column.name);
}

void study_batch_append_cells(std::string& csv, batch_study& study, const structure_result& row,
    const typed_wire& wire, const std::string& deck_name, std::vector<std::string>& errors)
{
    study_cells cells;
    // study_row writes the other cells through the reference and leaves `error` to this
    // assignment.
    cells.error = study_row(study, row, wire, deck_name, cells);
    if (!cells.error.empty())
        errors.push_back(cells.error);
    // Written for refused rows too, with empty fields, so all rows have the same number of
    // columns.
    for (const study_column& column : study_columns)
        if (study.detune || !column.needs_detune)
            csv_append_field(csv, cells.*column.cell, false);
}
