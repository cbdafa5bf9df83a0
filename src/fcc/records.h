// What the readers of the FCC's files hand on: registered structures from the ASR
// and AM antenna systems from LMS or CDBS, each with the file and line it came from,
// and the records that could not be read, by cause.
#pragma once

#include "fcc/datum_program.h"

#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace fcc {

// Where a record starts: "r_tower.zip:RA.dat" or a path, as the file system has it (show it
// through visible_text), and its 1-based line.
struct record_origin {
    std::string file;
    std::uint64_t line = 0;
};

// One registered structure: an RA row with its CO `T` row and its EN owner row.
struct asr_structure {
    std::string registration_number;          // 7 digits, as the ASR writes it
    std::string usi;                          // unique system identifier
    std::string owner;                        // EN entity_type O name, UTF-8; "" when EN has none
    std::string structure_type;               // GTOWER, MTOWER, 3TA2, ...
    char status_code = ' ';                   // C constructed, G granted, I dismantled, ...
    double overall_height_m = 0;              // above ground with appurtenances: the model's height
    std::optional<double> structure_height_m; // without appurtenances, echoed beside it
    double latitude_deg = 0;                  // NAD83, north positive
    double longitude_deg = 0;                 // NAD83, east positive
    record_origin origin;                     // the RA row
};

// What an ASR status code means: "constructed", "granted", ...; nullptr for a code the ASR
// does not use.
const char* asr_status_meaning(char code);

// The database's hours_operation.
enum class operating_hours { unlimited, day, night, critical_hours };

// Whose power an RMS figure is given at, as the database defines it.
enum class rms_convention {
    at_nominal_power, // a directional system
    at_1_kw,          // a non-directional system
};

// 47 CFR 73.160's kinds of tower, by top_loaded_switch.
enum class tower_kind {
    plain,          // 0 or blank
    top_loaded,     // 1: A the physical height, B the top loading, in degrees
    sectionalized,  // 2: A, B, C and D
    special_formula // 3, 6, 7 or 8
};

// Where a tower's spacing and orientation are measured from.
enum class spacing_reference {
    reference_tower, // tower_ref_switch 0
    previous_tower,  // tower_ref_switch 1
};

// One tower of an array, from am_towers.
struct am_tower {
    int tower_number = 0;
    double field_ratio = 0;
    double phasing_deg = 0;
    double spacing_deg = 0;     // electrical degrees
    double orientation_deg = 0; // degrees true
    spacing_reference spaced_from = spacing_reference::reference_tower;
    double electrical_height_deg = 0;
    tower_kind kind = tower_kind::plain;
    int top_loaded_switch = 0; // as read, so a special formula can be named
    std::optional<double> topload_a_deg, topload_b_deg, topload_c_deg, topload_d_deg;
    record_origin origin;
};

// One augmentation of a pattern, from am_augs.
struct am_augmentation {
    double azimuth_deg = 0;
    double span_deg = 0;
    double radiation_mv_m = 0; // at 1 km
    record_origin origin;
};

// A NAD27 position moved to NAD83, with what moved it.
struct datum_shift {
    double latitude_deg = 0;
    double longitude_deg = 0;
    std::string transformation;       // PROJ's name of the operation used
    std::optional<double> accuracy_m; // as PROJ states it; none when it states none
};

// One antenna system of a station in one mode of operation (a DAN station has two).
struct am_antenna_system {
    std::string call_sign;
    std::int64_t facility_id = 0;
    std::int64_t antenna_system_id = 0;
    std::int64_t application_id = 0;
    operating_hours hours = operating_hours::unlimited;
    std::string ant_mode; // ND1, DA1, DA2, DAN, ...
    bool directional = false;
    double frequency_khz = 0;
    double power_kw = 0;
    double rms_theoretical_mv_m = 0; // at 1 km
    rms_convention rms_at = rms_convention::at_1_kw;
    bool augmented = false;
    std::optional<double> q_custom_mv_m; // the database's Q where it gives one, at 1 km
    double nad27_latitude_deg = 0;       // as read
    double nad27_longitude_deg = 0;
    datum_shift nad83;
    std::vector<am_tower> towers; // by tower number; empty without a towers table
    std::vector<am_augmentation> augmentations;
    record_origin origin; // the am_ant_sys row
};

// Why a record was not read.
enum class skip_cause {
    wrong_field_count, // a `|` typed into a text field shows as one too
    missing_coordinate,
    not_a_number,
    out_of_range,
    no_position,       // an RA row with no CO `T` row
    unknown_reference, // a row whose key joins nothing
    duplicate_key,
    cut_short, // a last record without its `|^|`
};

std::string skip_cause_text(skip_cause cause);

// A record that could not be read: never dropped silently, never the end of the run.
struct skipped_record {
    record_origin origin;
    skip_cause cause = skip_cause::wrong_field_count;
    std::string detail; // what was wrong, naming the field
};

// What a reader left aside: the records it could not read, and those it read but
// left out (by a status, a record type), counted by reason.
struct read_summary {
    std::vector<skipped_record> skipped;
    std::map<std::string, std::uint64_t> left_out;
};

struct asr_read_options {
    bool every_status = false; // keep dismantled, cancelled, ... structures too
};

struct asr_data {
    std::vector<asr_structure> structures;
    read_summary summary;
};

// The program that moves NAD27 positions to NAD83 with PROJ, and the folder it keeps its
// cache in (none when empty).
struct proj_programs {
    std::string datum = default_datum_program();
    std::string cache_dir = default_datum_cache_dir();
};

struct am_read_options {
    bool every_record = false; // keep archived and unlicensed antenna systems too
    proj_programs programs{};
};

struct am_data {
    std::string layout; // "LMS" or "CDBS"
    std::vector<am_antenna_system> systems;
    bool towers_read = false;        // a towers table was there and read
    bool augmentations_read = false; // an augmentations table was there and read
    read_summary summary;
};

// Input that cannot be read at all (a truncated zip, a member missing, a file of
// another layout): the message names the file and what is wrong; exit status 2.
struct input_error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// kelmovix-datum or PROJ missing or failing, so that NAD27 cannot be moved to NAD83: the message
// says which and why.
struct datum_error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// `r_tower.zip`, or a directory holding its RA.dat, CO.dat and EN.dat. Throws input_error.
asr_data read_asr(const std::string& zip_or_directory, const asr_read_options& options = {});

// LMS's gis_* tables or CDBS's tables, from a zip or a directory (of the files, or of the
// zips CDBS puts each table in), each system's position moved to NAD83 with PROJ. Throws input_error, or datum_error.
am_data read_am(const std::string& directory_or_zip, const am_read_options& options = {});

} // namespace fcc
