/*
 * Studies the stations of an answer and gives the cells back row by row. The rows are first cut
 * into runs of one station, each made into a plan; the model runs of the plans then go through the
 * worker pool in two rounds, the arrays alone and after them the networks with structures. Jobs
 * refer to plans by index, and their results are put back into the plans before cells are made
 * from them. A plan that cannot be studied stays in the list and yields rows with its error, so
 * the output keeps the answer's length and order.
 */
#include "batch/near_study.h"

#include "cases/data_study.h"
#include "cases/study_tables.h"
#include "formats/number_text.h"
#include "mom/worker_pool.h"
#include "reports/study_output.h"

#include <cctype>

namespace {

// The cells by name while they are worked out; row() hands them over by position, so its order has
// to stay that of near_study_columns.
struct near_study_cells {
    std::string verdict, excess_db, azimuth_deg, together_verdict, together_excess_db, note, error;

    near_study_row row() const
    {
        return {verdict, excess_db, azimuth_deg, together_verdict, together_excess_db, note, error};
    }
};

// One station's rows, contiguous in the answer.
struct station_rows {
    std::size_t first, count;
};

// A new run starts where the station pointer differs from that of the open run's first row: rows
// of stations A, A, B give {0, 2} and {2, 1}. A run has at least one row. The same station met
// again further down would make a second run, and so a second study.
std::vector<station_rows> stations_of(const near_answer& answer)
{
    std::vector<station_rows> stations;
    for (std::size_t i = 0; i < answer.rows.size(); i++) {
        if (stations.empty() || answer.rows[i].station != answer.rows[stations.back().first].station)
            stations.push_back({i, 0});
        stations.back().count++;
    }
    return stations;
}

std::string joined(const std::vector<std::string>& notes)
{
    std::string text;
    for (const std::string& note : notes)
        text += (text.empty() ? "" : "; ") + note;
    return text;
}

// Letters, digits and '-' of a call sign from the data; anything else would make another path.
std::string file_name_part(const std::string& text)
{
    // The cast matters: isalnum is undefined for a negative char, which a byte above 127 can be.
    // "K/1" becomes "K_1".
    std::string part;
    for (char c : text)
        part += std::isalnum(static_cast<unsigned char>(c)) || c == '-' ? c : '_';
    return part;
}

// One station's study as it goes: what the data give, the array alone, and the networks of
// its structures together (set 0) and each alone (set i), filled in by the runs.
struct station_plan {
    station_rows rows;
    data_study study;
    study_alone alone;
    std::vector<port_network> networks;
};

// Which plan a run belongs to and which of its networks it fills, as indexes, so that a result can
// be put back where it belongs.
struct network_job {
    std::size_t plan, set;
};

// `rows` must not be empty, since the station is read from its first pair. The pairs are pointers
// into `answer`, which has to outlive the plan.
station_plan plan_of(const near_answer& answer, const station_rows& rows, const mom_settings& settings)
{
    std::vector<const near_row*> pairs;
    for (std::size_t i = 0; i < rows.count; i++)
        pairs.push_back(&answer.rows[rows.first + i]);
    station_plan plan{.rows = rows, .study = data_study_of(*pairs.front()->station, pairs, settings), .alone = {},
        .networks = {}};
    // Made an error here, a study without structures is kept out of the pool, and its rows tell
    // why they are empty.
    if (plan.study.error.empty() && plan.study.in.structures.empty())
        plan.study.error = "no structure within reach can be studied";
    return plan;
}

// The study as array_study_run makes it, from the runs made apart.
array_study study_of(const station_plan& plan)
{
    const study_inputs& in = plan.study.in;
    array_study s{};
    s.alone = plan.alone;
    // A station whose array alone failed was given no networks, so networks[0] must not be
    // touched.
    if (!s.alone.error.empty())
        return s;
    s.network = plan.networks[0];
    s.together = study_case_of(in, s.alone, s.network, in.structures);
    // With one structure, together and alone are the same case and it is not worked out twice.
    // Otherwise structure i has its network at i + 1, as set 0 is all of them together.
    if (in.structures.size() == 1)
        s.each = {s.together};
    else
        for (std::size_t i = 0; i < in.structures.size(); i++)
            s.each.push_back(study_case_of(in, s.alone, plan.networks[i + 1], {in.structures[i]}));
    return s;
}

// The station's rows; `failed` set when its model had no result, and the study kept in
// `kept` where it has one.
std::vector<near_study_cells> cells_of(
    const station_plan& plan, bool& failed_model, std::vector<near_studied>* kept)
{
    const data_study& study = plan.study;
    std::vector<near_study_cells> cells(plan.rows.count);
    std::string note = joined(study.in.notes);
    // An error of the whole study takes the place of the row's own; without one, the row has the
    // reason it was left out, or an empty text if it was studied.
    for (std::size_t i = 0; i < cells.size(); i++) {
        cells[i].note = note;
        cells[i].error = study.error.empty() ? study.left_out[i] : study.error;
    }
    if (!study.error.empty())
        return cells;
    array_study result = study_of(plan);
    std::string failed = array_study_error(result);
    failed_model = failed_model || !failed.empty();
    if (kept && failed.empty()) {
        // `kept` gets a pointer to the station, not a copy, so the station must live as long as
        // the entry is used.
        const fcc::am_antenna_system& system = *study.rows.front()->station;
        kept->push_back({&system,
            {.in = study.in,
                .study = result,
                .detune = false,
                .detuned = {},
                .joint = {},
                .station_name = system.call_sign + " " + hours_text(system.hours)}});
    }
    bool directional = study_directional(study.in);
    std::size_t studied = 0;
    // A failed model overwrites the error of all the station's rows, those left out included. The
    // figures for the structures together go to left-out rows too, as they describe the station
    // and not the row.
    for (near_study_cells& c : cells) {
        if (!failed.empty()) {
            c.error = "study: " + failed;
            continue;
        }
        c.together_verdict = study_verdict(study.in, result.together);
        c.together_excess_db =
            shortest_text(directional ? result.together.largest_excess_db : result.together.largest_change_db);
        if (!c.error.empty())
            continue;
        // result.each has entries for the studied structures alone, so its index moves on just for
        // rows without an error: if the second of three rows was left out, the third takes
        // each[1].
        const study_case& alone = result.each[studied++];
        c.verdict = study_verdict(study.in, alone);
        c.excess_db = shortest_text(directional ? alone.largest_excess_db : alone.largest_change_db);
        c.azimuth_deg = shortest_text(directional ? alone.largest_azimuth_deg : alone.change_azimuth_deg);
    }
    return cells;
}

// This asks only whether the study could be set up, not how its model ended: a station whose runs
// failed still gives its files. The system's id in the name keeps apart two systems with one call
// sign.
void add_files(const station_plan& plan, std::vector<near_study_file>& files)
{
    if (!plan.study.error.empty())
        return;
    const fcc::am_antenna_system& system = *plan.study.rows.front()->station;
    std::string prefix = file_name_part(system.call_sign) + "-" + std::to_string(system.antenna_system_id) + "-";
    files.push_back({prefix + "towers.csv", study_towers_csv(plan.study.in.towers, plan.study.loading)});
    if (!plan.study.in.augmentations.empty())
        files.push_back({prefix + "augment.csv", study_augmentations_csv(plan.study.in.augmentations)});
}

} // namespace

near_extra_columns near_study_run(const near_answer& answer, const mom_settings& settings,
    std::vector<near_study_file>* files, std::vector<near_studied>* kept)
{
    std::vector<station_plan> plans;
    // Indexes of the plans that can be run. `plans` must not grow once the pool works, since the
    // jobs read it by reference.
    std::vector<std::size_t> studied;
    for (const station_rows& rows : stations_of(answer)) {
        plans.push_back(plan_of(answer, rows, settings));
        if (plans.back().study.error.empty())
            studied.push_back(plans.size() - 1);
    }
    // Every nec2c run of every station in one pool, the arrays alone first: no more runs at
    // once than the CPUs, however many stations and structures.
    std::vector<study_alone> alone =
        worker_pool_map(studied, [&](std::size_t p) { return study_alone_run(plans[p].study.in); });
    std::vector<network_job> jobs;
    for (std::size_t k = 0; k < studied.size(); k++) {
        station_plan& plan = plans[studied[k]];
        plan.alone = alone[k];
        if (!plan.alone.error.empty())
            continue;
        std::size_t structures = plan.study.in.structures.size();
        // One structure needs one network; three need four, the first with all of them and then
        // one for each.
        plan.networks.resize(structures == 1 ? 1 : structures + 1);
        for (std::size_t set = 0; set < plan.networks.size(); set++)
            jobs.push_back({studied[k], set});
    }
    std::vector<port_network> networks = worker_pool_map(jobs, [&](const network_job& job) {
        const study_inputs& in = plans[job.plan].study.in;
        if (job.set == 0)
            return study_network_run(in, in.structures, in.deck_name + "-with");
        return study_network_run(in, {in.structures[job.set - 1]}, in.deck_name + "-structure" + std::to_string(job.set));
    });
    // The results are stored here, after the pool is done, so the jobs themselves only read the
    // plans.
    for (std::size_t i = 0; i < jobs.size(); i++)
        plans[jobs[i].plan].networks[jobs[i].set] = std::move(networks[i]);

    near_extra_columns columns{.names = {std::begin(near_study_columns), std::end(near_study_columns)},
        .rows = {},
        .failed = false};
    columns.rows.reserve(answer.rows.size());
    // Goes through all plans, those with errors too, for the rows to match the answer's.
    for (const station_plan& plan : plans) {
        for (const near_study_cells& c : cells_of(plan, columns.failed, kept))
            columns.rows.push_back(c.row());
        if (files)
            add_files(plan, *files);
    }
    return columns;
}
