// The AM antenna systems of LMS or CDBS: am_ant_sys joined to application and facility,
// with each system's towers and augmentations, current licensed systems only by default.
#include "fcc/am_rows.h"
#include "fcc/byte_stream.h"
#include "fcc/datum.h"
#include "fcc/record_reader.h"
#include "fcc/records.h"
#include "formats/visible_text.h"

#include <algorithm>
#include <map>

namespace fcc {

namespace {

// Words for join's message about a second system with the same hours; the empty string is for a
// value that matches no case.
const char* hours_name(operating_hours hours)
{
    switch (hours) {
    case operating_hours::unlimited: return "unlimited";
    case operating_hours::day: return "day";
    case operating_hours::night: return "night";
    case operating_hours::critical_hours: return "critical hours";
    }
    return "";
}

// Each kept system with its station's call sign and frequency, its towers in order and
// its augmentations; one per station and mode of operation.
void join(am_tables& tables, am_data& data)
{
    // Maps facility and hours to the ant_sys_id that was kept for them, so that the message about
    // a later duplicate can name the first.
    std::map<std::pair<std::int64_t, operating_hours>, std::int64_t> kept;
    // Copies the system's origin, so it has to be called before the system is moved into data.
    auto skip = [&](const am_antenna_system& system, skip_cause cause, std::string detail) {
        data.summary.skipped.push_back({system.origin, cause, std::move(detail)});
    };
    for (am_antenna_system& system : tables.systems) {
        auto application = tables.application_facility.find(system.application_id);
        if (application == tables.application_facility.end()) {
            skip(system, skip_cause::unknown_reference,
                "application_id " + std::to_string(system.application_id) + " is in no application record");
            continue;
        }
        // Set before the facility lookup because the messages below name it.
        system.facility_id = application->second;
        auto facility = tables.facilities.find(system.facility_id);
        if (facility == tables.facilities.end()) {
            skip(system, skip_cause::unknown_reference,
                "facility_id " + std::to_string(system.facility_id) + " is in no facility record");
            continue;
        }
        // An FM or TV facility's frequency in MHz would make every wavelength wrong.
        if (facility->second.frequency_khz < am_band_lowest_khz ||
            facility->second.frequency_khz > am_band_highest_khz) {
            skip(system, skip_cause::out_of_range,
                "facility " + std::to_string(system.facility_id) + " has no AM frequency (530 to 1710 kHz)");
            continue;
        }
        // Claims the place only after the reference and frequency checks, so a rejected system
        // does not block a good one. If systems 11 and 12 are both day systems of facility 5, 11
        // is kept and 12 skipped with a message naming 11; a night system of facility 5 has
        // another key and is kept too.
        auto [first, added] =
            kept.emplace(std::pair{system.facility_id, system.hours}, system.antenna_system_id);
        if (!added) {
            skip(system, skip_cause::duplicate_key,
                "facility " + std::to_string(system.facility_id) + " has a second " +
                    hours_name(system.hours) + " antenna system besides ant_sys_id " +
                    std::to_string(first->second));
            continue;
        }
        system.call_sign = facility->second.call_sign;
        system.frequency_khz = facility->second.frequency_khz;
        // Moves the list out but leaves its key in the map. A system with no tower rows goes on
        // with an empty list.
        if (auto towers = tables.towers.find(system.antenna_system_id); towers != tables.towers.end())
            system.towers = std::move(towers->second);
        // Stable, so towers that share a number keep the order they had in the file.
        std::stable_sort(system.towers.begin(), system.towers.end(),
            [](const am_tower& a, const am_tower& b) { return a.tower_number < b.tower_number; });
        if (auto augs = tables.augmentations.find(system.antenna_system_id);
            augs != tables.augmentations.end())
            system.augmentations = std::move(augs->second);
        // Last, because the moved-from system must not be read again; the checks above still need
        // its fields.
        data.systems.push_back(std::move(system));
    }
    // Towers and augmentations of systems no am_ant_sys record names: the tables disagree.
    auto unjoined = [&](const auto& rows, const char* what) {
        // antenna_systems holds the id of every am_ant_sys record whose id could be read,
        // including those left out or skipped later. Rows of a system that is merely not current
        // are therefore not reported here, and neither are the lists join has moved from.
        for (const auto& [id, list] : rows)
            if (!tables.antenna_systems.count(id))
                for (const auto& row : list)
                    data.summary.skipped.push_back({row.origin, skip_cause::unknown_reference,
                        std::string(what) + " of ant_sys_id " + std::to_string(id) +
                            ", which no antenna system has"});
    };
    unjoined(tables.towers, "a tower");
    unjoined(tables.augmentations, "an augmentation");
}

std::string layout_missing(const std::string& path, bool lms, am_table table)
{
    return visible_text(path, message_limit) + ": has no " + am_table_file(table, lms) + ", which " +
        (lms ? "LMS" : "CDBS") + "'s AM tables need";
}

} // namespace

// Gathers rows from the table files first and joins them afterwards. Positions come back as the
// records gave them; read_am goes on to convert them.
am_data read_am_tables(const std::string& directory_or_zip, const am_read_options& options)
{
    std::set<std::string> present = table_files(directory_or_zip);
    am_data data;
    am_tables tables;
    // The antenna system file alone decides the layout. If both names are present LMS wins, and
    // from then on only LMS file names are looked for. The flag must be set before reading, as
    // read_am_table consults it.
    tables.lms = present.count("gis_am_ant_sys.dat") > 0;
    if (!tables.lms && !present.count("am_ant_sys.dat"))
        throw input_error(visible_text(directory_or_zip, message_limit) +
            ": holds neither LMS's gis_am_ant_sys.dat nor CDBS's am_ant_sys.dat");
    data.layout = tables.lms ? "LMS" : "CDBS";
    std::set<std::string> wanted;
    std::map<std::string, am_table> table_of;
    for (am_table table : all_am_tables) {
        std::string file = am_table_file(table, tables.lms);
        if (!present.count(file)) {
            // Towers and augmentations may be missing: their files are then not asked for, and the
            // towers_read or augmentations_read flag tells the caller so.
            if (table != am_table::towers && table != am_table::augs)
                throw input_error(layout_missing(directory_or_zip, tables.lms, table));
            continue;
        }
        wanted.insert(file);
        table_of[file] = table;
    }
    // The callback only stores rows in tables, so the files may arrive in any order. The join has
    // to wait for the last of them, since a system may be read before its application or facility.
    read_table_files(directory_or_zip, wanted,
        [&](const std::string& table, const std::string& file, byte_stream& stream) {
            record_reader records(stream, file, record_end::caret_mark);
            read_am_table(table_of.at(table), records, file, tables, options, data.summary);
        });
    join(tables, data);
    // These let a caller tell a table that was absent from one that was read but had no rows for a
    // system.
    data.towers_read = tables.towers_read;
    data.augmentations_read = tables.augmentations_read;
    return data;
}

am_data read_am(const std::string& directory_or_zip, const am_read_options& options)
{
    am_data data = read_am_tables(directory_or_zip, options);
    convert_positions(data.systems, options.programs);
    return data;
}

} // namespace fcc
