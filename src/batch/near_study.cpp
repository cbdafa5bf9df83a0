#include "batch/near_study.h"

#include "cases/data_study.h"
#include "cases/study_tables.h"
#include "formats/number_text.h"

#include <cctype>
#include "mom/worker_pool.h"
#include "reports/study_output.h"

namespace {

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
    std::string part;
    for (char c : text)
        part += std::isalnum(static_cast<unsigned char>(c)) || c == '-' ? c : '_';
    return part;
}

struct station_study {
    std::vector<near_study_cells> cells;
    std::vector<near_study_file> files;
};

station_study study_station(const near_answer& answer, const station_rows& rows, const mom_settings& settings)
{
    station_study done;
    std::vector<near_study_cells>& cells = done.cells;
    cells.resize(rows.count);
    std::vector<const near_row*> pairs;
    for (std::size_t i = 0; i < rows.count; i++)
        pairs.push_back(&answer.rows[rows.first + i]);
    data_study study = data_study_of(*pairs.front()->station, pairs, settings);
    if (study.error.empty() && study.in.structures.empty())
        study.error = "no structure within reach can be studied";
    std::string note = joined(study.in.notes);
    for (std::size_t i = 0; i < rows.count; i++) {
        cells[i].note = note;
        cells[i].error = study.error.empty() ? study.left_out[i] : study.error;
    }
    if (!study.error.empty())
        return done;
    const fcc::am_antenna_system& system = *pairs.front()->station;
    std::string prefix =
        file_name_part(system.call_sign) + "-" + std::to_string(system.antenna_system_id) + "-";
    done.files.push_back({prefix + "towers.csv", study_towers_csv(study.in.towers, study.loading)});
    if (!study.in.augmentations.empty())
        done.files.push_back({prefix + "augment.csv", study_augmentations_csv(study.in.augmentations)});
    array_study result = array_study_run(study.in);
    std::string failed = array_study_error(result);
    bool directional = study_directional(study.in);
    std::size_t studied = 0;
    for (std::size_t i = 0; i < rows.count; i++) {
        near_study_cells& c = cells[i];
        if (!failed.empty()) {
            c.error = "study: " + failed;
            continue;
        }
        c.together_verdict = study_verdict(study.in, result.together);
        c.together_excess_db =
            shortest_text(directional ? result.together.largest_excess_db : result.together.largest_change_db);
        if (!c.error.empty())
            continue;
        const study_case& alone = result.each[studied++];
        c.verdict = study_verdict(study.in, alone);
        c.excess_db = shortest_text(directional ? alone.largest_excess_db : alone.largest_change_db);
        c.azimuth_deg = shortest_text(directional ? alone.largest_azimuth_deg : alone.change_azimuth_deg);
    }
    return done;
}

} // namespace

std::vector<near_study_row> near_study_run(
    const near_answer& answer, const mom_settings& settings, std::vector<near_study_file>* files)
{
    std::vector<station_rows> stations = stations_of(answer);
    std::vector<station_study> studied = worker_pool_map(
        stations, [&](const station_rows& rows) { return study_station(answer, rows, settings); });
    std::vector<near_study_row> cells;
    cells.reserve(answer.rows.size());
    for (const station_study& station : studied) {
        for (const near_study_cells& c : station.cells)
            cells.push_back(c.row());
        if (files)
            files->insert(files->end(), station.files.begin(), station.files.end());
    }
    return cells;
}
