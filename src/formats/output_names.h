// The one name of each quantity the modes write: the batch's and the sweep's CSV headers
// and the estimate's JSON keys. A CSV column is its JSON key's path joined by "_"
// (mom.grounded.mv_m_at_1km is mom_grounded_mv_m_at_1km); fcc_nd and fcc_da in CSV are the
// JSON objects' "applies" as yes or no.
#pragma once

namespace output_name {

// Raised whenever a name changes or a key comes or goes.
inline constexpr int schema_version = 3;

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
inline constexpr const char* mom_textbook_below = "mom_textbook_below";
inline constexpr const char* mom_error = "mom_error";
inline constexpr const char* mom_ripple_db = "mom_ripple_db";
inline constexpr const char* mom_ripple_above_rms_db = "mom_ripple_above_rms_db";
inline constexpr const char* mom_ripple_below_rms_db = "mom_ripple_below_rms_db";
inline constexpr const char* mom_ripple_detuned_db = "mom_ripple_detuned_db";

} // namespace output_name
