// The AM tables' names and the CDBS field orders known for them.
#pragma once

#include <string_view>

namespace fcc {

// A read needs facility, application and ant_sys; read_am_tables lets towers and augs be absent.
enum class am_table { facility, application, ant_sys, towers, augs };

// read_am_tables walks this list to decide which files to require and read, so a table left out of
// it would be neither asked for nor reported as absent.
inline constexpr am_table all_am_tables[] = {
    am_table::facility, am_table::application, am_table::ant_sys, am_table::towers, am_table::augs};

// The table's file, as LMS or CDBS names it.
constexpr const char* am_table_file(am_table table, bool lms)
{
    switch (table) {
    case am_table::facility: return lms ? "gis_facility.dat" : "facility.dat";
    case am_table::application: return lms ? "gis_application.dat" : "application.dat";
    case am_table::ant_sys: return lms ? "gis_am_ant_sys.dat" : "am_ant_sys.dat";
    case am_table::towers: return lms ? "gis_am_towers.dat" : "am_towers.dat";
    case am_table::augs: return lms ? "gis_am_augs.dat" : "am_augs.dat";
    }
    // Reached only by a value that is none of the enumerators, since the switch has a case for
    // each of them.
    return "";
}

// CDBS writes these without a header line, in these orders; LMS names the same columns
// in a header line (am_ant_sys's in alphabetical order).
inline constexpr std::string_view cdbs_facility_order[] = {"comm_city", "comm_state", "eeo_rpt_ind",
    "fac_address1", "fac_address2", "fac_callsign", "fac_channel", "fac_city", "fac_country", "fac_frequency",
    "fac_service", "fac_state", "fac_status_date", "fac_type", "facility_id", "lic_expiration_date",
    "fac_status", "fac_zip1", "fac_zip2", "station_type", "assoc_facility_id", "callsign_eff_date",
    "tsid_ntsc", "tsid_dtv", "digital_status", "sat_tv", "network_affil", "nielsen_dma", "tv_virtual_channel",
    "last_change_date"};

// Position is what counts: from_order numbers these names from 0, so application_id is field 2 and
// facility_id field 3. Inserting or dropping a name shifts the columns after it. The list has 26
// names, and read_am_table also accepts records of 25 fields, which still reach both ids.
inline constexpr std::string_view cdbs_application_order[] = {"app_arn", "app_service", "application_id",
    "facility_id", "file_prefix", "comm_city", "comm_state", "fac_frequency", "station_channel",
    "fac_callsign", "general_app_service", "app_type", "paper_filed_ind", "dtv_type", "frn",
    "shortform_app_arn", "shortform_file_prefix", "corresp_ind", "assoc_facility_id", "network_affil",
    "sat_tv_ind", "comm_county", "comm_zip1", "comm_zip2", "app_code", "last_change_date"};

// These 39 names match the one field count read_am_table accepts for this table. ant_dir_ind is
// among them, at index 34, so a CDBS read has that column to tell directional systems by.
inline constexpr std::string_view cdbs_ant_sys_order[] = {"ant_mode", "ant_sys_id", "application_id",
    "aug_count", "bad_data_switch", "domestic_pattern", "dummy_data_switch", "efficiency_restricted",
    "efficiency_theoretical", "feed_circ_other", "feed_circ_type", "hours_operation", "lat_deg", "lat_dir",
    "lat_min", "lat_sec", "lon_deg", "lon_dir", "lon_min", "lon_sec", "q_factor", "q_factor_custom_ind",
    "power", "rms_augmented", "rms_standard", "rms_theoretical", "tower_count", "eng_record_type",
    "biased_lat", "biased_long", "mainkey", "am_dom_status", "lat_whole_secs", "lon_whole_secs",
    "ant_dir_ind", "grandfathered_ind", "specified_hrs_range", "augmented_ind", "last_update_date"};

} // namespace fcc
