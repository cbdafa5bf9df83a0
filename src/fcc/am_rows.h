// The rows of each AM table, read into what read_am joins: stations, applications,
// antenna systems, towers and augmentations.
#pragma once

#include "fcc/am_layouts.h"
#include "fcc/record_reader.h"
#include "fcc/records.h"

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace fcc {

inline constexpr double am_band_lowest_khz = 530;
inline constexpr double am_band_highest_khz = 1710;

struct facility_row {
    std::string call_sign;
    double frequency_khz;
};

// What the AM tables hold, gathered to be joined.
struct am_tables {
    bool lms = false;
    std::unordered_map<std::int64_t, facility_row> facilities;
    std::unordered_map<std::int64_t, std::int64_t> application_facility;
    std::vector<am_antenna_system> systems;
    std::unordered_set<std::int64_t> antenna_systems; // every am_ant_sys row's, kept or not
    std::unordered_map<std::int64_t, std::vector<am_tower>> towers;
    std::unordered_map<std::int64_t, std::vector<am_augmentation>> augmentations;
    bool towers_read = false;
    bool augmentations_read = false;
};

// Reads one table's records into `tables`: by its header line for LMS and for CDBS's
// towers and augmentations (refused without one, their order being unconfirmed), by
// CDBS's known field order otherwise. Throws input_error for a file it cannot read.
void read_am_table(am_table table, record_reader& records, const std::string& file, am_tables& tables,
    const am_read_options& options, read_summary& summary);

// read_am without the move to NAD83: each system's `nad83` is left empty.
am_data read_am_tables(const std::string& directory_or_zip, const am_read_options& options);

} // namespace fcc
