/*
 * Checks the inputs one after another and runs the model only if all pass. The first failure
 * becomes the error text, and the estimate's own fields then stay empty, while the field and
 * heights are filled in either way.
 */
#include "near/textbook_pair.h"

#include "model/estimate.h"
#include "model/screening.h"
#include "station/units.h"

#include <cstdio>
#include <string>

namespace {

std::string shortest(double value)
{
    char text[32];
    // Six significant digits without trailing zeros: 1.5 prints as "1.5" and 0.1234567 as
    // "0.123457".
    std::snprintf(text, sizeof text, "%.6g", value);
    return text;
}

std::string out_of_range(const char* what, double value, const char* unit, value_range range)
{
    return std::string(what) + " " + shortest(value) + " " + unit + " is out of range: " +
        shortest(range.low) + " to " + shortest(range.high) + " " + unit;
}

} // namespace

textbook_result textbook_estimate(const textbook_inputs& in)
{
    textbook_result result;
    result.field_1km = in.field_1km;
    result.height_wl = in.height_m / wavelength_m(in.freq_mhz);
    result.height_deg = deg_per_wl * result.height_wl;
    // The order matters: each optional is tested for a value before a later branch dereferences
    // it. The height is checked after the frequency it is derived from, so a bad frequency is
    // reported as such and not as a bad height.
    if (!in.field_1km)
        result.error = "the station's pattern toward the structure is not known: the data give no towers for it";
    else if (!in_range(*in.field_1km, ant_e_fld_range))
        result.error = out_of_range("the field", *in.field_1km, "mV/m at 1 km", ant_e_fld_range);
    else if (!in_range(in.freq_mhz, freq_range))
        result.error = out_of_range("the frequency", in.freq_mhz, "MHz", freq_range);
    else if (!in_range(result.height_wl, ant_wl_range))
        result.error = out_of_range("the height", result.height_wl, "wl", ant_wl_range);
    else if (!in_range(in.distance_km, dist_range))
        result.error = out_of_range("the distance", in.distance_km, "km", dist_range);
    else if (!in.efficiency)
        result.error = "no efficiency was given: the textbook estimate needs one";
    else if (!in_range(*in.efficiency, effect_range))
        result.error = out_of_range("the efficiency", *in.efficiency, "", effect_range);
    if (!result.error.empty())
        return result;
    re_rad_working working =
        re_rad_estimate({*in.field_1km, in.freq_mhz, result.height_wl, in.distance_km, *in.efficiency});
    result.chart_field = working.rad_e_fld;
    result.re_rad_1km = working.re_rad;
    result.re_rad_1mi = field_mile_from_km(working.re_rad);
    result.ripple_db = ripple_db(working.re_rad, *in.field_1km);
    return result;
}
