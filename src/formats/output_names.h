// The one name of each quantity the modes write: the batch's and the sweep's CSV headers
// and the estimate's JSON keys. A CSV column is its JSON key's path joined by "_"
// (mom.grounded.mv_m_at_1km is mom_grounded_mv_m_at_1km); fcc_nd and fcc_da in CSV are the
// JSON objects' "applies" as yes or no.
#pragma once

namespace output_name {

// Raised whenever a name changes or a key comes or goes.
inline constexpr int schema_version = 5;

inline constexpr const char* field_1km = "field_mv_m_at_1km";
inline constexpr const char* height_wl = "height_wl";
inline constexpr const char* height_deg = "height_deg";
inline constexpr const char* distance_km = "distance_km";
inline constexpr const char* direction_deg = "direction_deg";
inline constexpr const char* chart_field = "chart_field_mv_m_at_1km";
inline constexpr const char* re_rad_1mi = "re_rad_mv_m_at_1mi";
inline constexpr const char* re_rad_1km = "re_rad_mv_m_at_1km";
inline constexpr const char* ripple_db = "ripple_db";
inline constexpr const char* fcc_nd = "fcc_nd";
inline constexpr const char* fcc_da = "fcc_da";
inline constexpr const char* error = "error";

inline constexpr const char* mom_grounded_1km = "mom_grounded_mv_m_at_1km";
inline constexpr const char* mom_insulated_1km = "mom_insulated_mv_m_at_1km";
inline constexpr const char* mom_tuned_1km = "mom_tuned_mv_m_at_1km";
inline constexpr const char* mom_detuned_1km = "mom_detuned_mv_m_at_1km";
inline constexpr const char* mom_detuned_reactance_ohm = "mom_detuned_reactance_ohm";
inline constexpr const char* mom_detuned_inductance_uh = "mom_detuned_inductance_uh";
inline constexpr const char* mom_detuned_capacitance_pf = "mom_detuned_capacitance_pf";
// yes when the base reactance leaves no more than a tenth of the grounded field, no when it does
inline constexpr const char* mom_detuned_detunes = "mom_detuned_detunes";
inline constexpr const char* mom_textbook_below = "mom_textbook_below";
inline constexpr const char* mom_error = "mom_error";
inline constexpr const char* mom_ripple_db = "mom_ripple_db";
inline constexpr const char* mom_ripple_above_rms_db = "mom_ripple_above_rms_db";
inline constexpr const char* mom_ripple_below_rms_db = "mom_ripple_below_rms_db";
inline constexpr const char* mom_ripple_detuned_db = "mom_ripple_detuned_db";

// the skirt, JSON mom.skirt: its reactance between ring and base, found or given, the field it
// leaves and that field's share of the grounded one, and the bond height used
inline constexpr const char* mom_skirt_reactance_ohm = "mom_skirt_reactance_ohm";
inline constexpr const char* mom_skirt_inductance_uh = "mom_skirt_inductance_uh";
inline constexpr const char* mom_skirt_capacitance_pf = "mom_skirt_capacitance_pf";
inline constexpr const char* mom_skirt_1km = "mom_skirt_mv_m_at_1km";
inline constexpr const char* mom_skirt_share = "mom_skirt_grounded_share";
inline constexpr const char* mom_skirt_top_m = "mom_skirt_top_m";
inline constexpr const char* mom_skirt_detunes = "mom_skirt_detunes";

// other stations, JSON mom.also and mom.network, each a list (in CSV joined by ";"): the base
// reactance that detunes the structure at each other frequency, and the networks for both
inline constexpr const char* mom_also_reactance_ohm = "mom_also_reactance_ohm";
inline constexpr const char* mom_network_kind = "mom_network_kind";
inline constexpr const char* mom_network_inductance_uh = "mom_network_inductance_uh";
inline constexpr const char* mom_network_capacitance_pf = "mom_network_capacitance_pf";
inline constexpr const char* mom_network_none = "mom_network_none";

// The estimate's JSON beside the names above: its other keys, then those of its objects.
inline constexpr const char* schema_version_key = "schema_version";
inline constexpr const char* field_1mi = "field_mv_m_at_1mi";
inline constexpr const char* direction_from = "direction_from";
inline constexpr const char* station_lat = "station_lat";
inline constexpr const char* station_lon = "station_lon";
inline constexpr const char* station_position_from = "station_position_from";
inline constexpr const char* lat = "lat";
inline constexpr const char* lon = "lon";
inline constexpr const char* position_from = "position_from";
inline constexpr const char* freq_mhz = "freq_mhz";
inline constexpr const char* freq_khz = "freq_khz";
inline constexpr const char* wavelength_m = "wavelength_m";
inline constexpr const char* height_ft = "height_ft";
inline constexpr const char* height_m = "height_m";
inline constexpr const char* distance_from = "distance_from";
inline constexpr const char* distance_mi = "distance_mi";
inline constexpr const char* distance_ft = "distance_ft";
inline constexpr const char* distance_m = "distance_m";
inline constexpr const char* efficiency = "efficiency";
inline constexpr const char* ripple_unbounded = "ripple_unbounded";
inline constexpr const char* ripple_limit_nd_db = "ripple_limit_non_directional_db";
inline constexpr const char* mom = "mom";
inline constexpr const char* errors = "errors";
inline constexpr const char* notes = "notes";

// The keys of fcc_nd and fcc_da.
namespace screening_keys {
inline constexpr const char* applies = "applies";
inline constexpr const char* distance_limit_km = "distance_limit_km";
inline constexpr const char* height_limit_deg = "height_limit_deg";
} // namespace screening_keys

// The keys of mom.
namespace mom_keys {
inline constexpr const char* radius_m = "radius_m";
inline constexpr const char* radius_from = "radius_from";
inline constexpr const char* grounded = "grounded";
inline constexpr const char* insulated = "insulated";
inline constexpr const char* tuned = "tuned";
inline constexpr const char* detuned = "detuned";
inline constexpr const char* textbook_below = "textbook_below";
inline constexpr const char* insulated_gap_m = "insulated_gap_m";
inline constexpr const char* tuned_reactance_ohm = "tuned_reactance_ohm";
inline constexpr const char* input_resistance_ohm = "input_resistance_ohm";
inline constexpr const char* input_reactance_ohm = "input_reactance_ohm";
inline constexpr const char* anti_resonance = "anti_resonance";
inline constexpr const char* base_loss_ohm = "base_loss_ohm";
inline constexpr const char* coil_q = "coil_q";
inline constexpr const char* segments = "segments";
inline constexpr const char* extended_kernel = "extended_kernel";
inline constexpr const char* ripple = "ripple";
inline constexpr const char* skirt = "skirt";
inline constexpr const char* also = "also";
inline constexpr const char* network = "network";
inline constexpr const char* textbook_note = "textbook_note";
inline constexpr const char* assumptions = "assumptions";
inline constexpr const char* error = "error";
} // namespace mom_keys

// The keys of mom.grounded, .insulated, .tuned and .detuned; the last has its reactance too.
namespace field_keys {
inline constexpr const char* mv_m_at_1km = "mv_m_at_1km";
inline constexpr const char* mv_m_at_1mi = "mv_m_at_1mi";
inline constexpr const char* textbook_over_mom = "textbook_over_mom";
inline constexpr const char* textbook_below_mom = "textbook_below_mom";
inline constexpr const char* reactance_ohm = "reactance_ohm";
inline constexpr const char* inductance_uh = "inductance_uh";
inline constexpr const char* capacitance_pf = "capacitance_pf";
inline constexpr const char* detunes = "detunes";
inline constexpr const char* loss_ohm = "loss_ohm";
} // namespace field_keys

// The keys of mom.skirt beside the field keys.
namespace skirt_keys {
inline constexpr const char* wires = "wires";
inline constexpr const char* offset_m = "offset_m";
inline constexpr const char* bottom_m = "bottom_m";
inline constexpr const char* top_m = "top_m";
inline constexpr const char* top_found = "top_found";
inline constexpr const char* wire_radius_m = "wire_radius_m";
inline constexpr const char* reactance_given = "reactance_given";
inline constexpr const char* grounded_share = "grounded_share";
inline constexpr const char* segments = "segments";
inline constexpr const char* error = "error";
} // namespace skirt_keys

// The keys of mom.also (lists, one entry a frequency, with the field keys) and mom.network (lists,
// one entry a network that fits).
namespace station_keys {
inline constexpr const char* freq_mhz = "freq_mhz";
inline constexpr const char* error = "error";
inline constexpr const char* kind = "kind";
inline constexpr const char* resonance_mhz = "resonance_mhz";
inline constexpr const char* trap = "trap";
inline constexpr const char* none = "none";
} // namespace station_keys

// The keys of mom.ripple and of mom.ripple.detuned.
namespace ripple_keys {
inline constexpr const char* am_tower_wl = "am_tower_wl";
inline constexpr const char* am_tower_deg = "am_tower_deg";
inline constexpr const char* am_tower_radius_m = "am_tower_radius_m";
inline constexpr const char* am_tower_radius_from = "am_tower_radius_from";
inline constexpr const char* db = "db";
inline constexpr const char* above_rms_db = "above_rms_db";
inline constexpr const char* below_rms_db = "below_rms_db";
inline constexpr const char* worst_azimuth_deg = "worst_azimuth_deg";
inline constexpr const char* textbook_ripple_db = "textbook_ripple_db";
inline constexpr const char* detuned = "detuned";
inline constexpr const char* error = "error";
} // namespace ripple_keys

// `kelmovix near`: a station's antenna system and a registered structure, as the FCC's data
// give them, with the rule's verdict counted in the physical wavelength.
inline constexpr const char* call_sign = "call_sign";
inline constexpr const char* facility_id = "facility_id";
inline constexpr const char* asr_registration = "asr_registration";
inline constexpr const char* notice = "notice";
inline constexpr const char* borderline = "borderline";
inline constexpr const char* station_tower = "station_tower";
inline constexpr const char* antenna_system_id = "antenna_system_id";
inline constexpr const char* hours = "hours";
inline constexpr const char* ant_mode = "ant_mode";
inline constexpr const char* station = "station";
inline constexpr const char* power_kw = "power_kw";
inline constexpr const char* station_lat_nad27 = "station_lat_nad27";
inline constexpr const char* station_lon_nad27 = "station_lon_nad27";
inline constexpr const char* datum_transformation = "datum_transformation";
inline constexpr const char* datum_accuracy_m = "datum_accuracy_m";
inline constexpr const char* asr_owner = "asr_owner";
inline constexpr const char* structure_type = "structure_type";
inline constexpr const char* structure_status = "structure_status";
inline constexpr const char* structure_height_m = "structure_height_m";
inline constexpr const char* direction_back_deg = "direction_back_deg";
inline constexpr const char* fcc_paragraph = "fcc_paragraph";
inline constexpr const char* fcc_distance_limit_km = "fcc_distance_limit_km";
inline constexpr const char* fcc_height_deg = "fcc_height_deg";
inline constexpr const char* fcc_height_limit_deg = "fcc_height_limit_deg";
inline constexpr const char* borderline_distance = "borderline_distance";
inline constexpr const char* borderline_height = "borderline_height";

} // namespace output_name
