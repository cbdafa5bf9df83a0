/*
 * Turns one structure_result into the text report or the JSON object. The text is joined from a
 * station, a structure and an estimate part, with the screening added when there is one, and a
 * value that is not set loses its line. The JSON keeps every key and writes null instead. Both use
 * the same two notes, which one_line refits for JSON.
 */
#include "cli/report.h"

#include "station/units.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <nlohmann/json.hpp>

namespace {

const char screening_meaning[] =
    "  A yes means that the rule asks for notice to the station at least 30 days\n"
    "  before construction and a moment-method study of the structure's effect on\n"
    "  the station's pattern. This screening is a reading of the rule, not legal\n"
    "  advice.\n";
const char ripple_meaning[] =
    "  The ripple is the textbook bound for a field re-radiated alike in every\n"
    "  direction, not the rule's moment-method study.\n";

// `text` right-aligned in the report's first value column.
std::string first(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    char aligned[80];
    // Pads to ten characters whatever width `format` asked for, so the columns line up: 90 in
    // "%5.1f" is " 90.0" and gains five more blanks. Longer text is not cut to ten.
    std::snprintf(aligned, sizeof aligned, "%10s", text);
    return aligned;
}

// The arguments must match `format` as for printf. Text beyond 255 characters is cut, but the line
// break is added afterwards and so is never lost.
std::string line(const char* format, ...)
{
    char text[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return std::string(text) + "\n";
}

// Gives empty text when there is no screening of this kind, so the caller can append both kinds
// without a test.
std::string screening_line(const char* kind, const std::optional<fcc_screening>& screening)
{
    if (!screening)
        return "";
    return line("  %-18s %10s  (within %.4g km and taller than %.0f deg)", kind, screening->applies ? "yes" : "no",
                screening->distance_limit_km, screening->height_limit_deg);
}

std::string station_part(const structure_result& r)
{
    std::string text = "Station\n";
    if (r.field_1km)
        text += line("  %-18s %s mV/m at 1 mi  %s mV/m at 1 km", "Effective field",
                     first("%10.2f", field_mile_from_km(*r.field_1km)).c_str(), first("%10.2f", *r.field_1km).c_str());
    if (r.direction)
        text += line("  %-18s %s degrees true", "Direction", first("%5.1f", *r.direction).c_str());
    // Only the frequency is tested, so whoever fills the result must set wavelength_m along with
    // it.
    if (r.freq)
        text += line("  %-18s %s MHz, wavelength %.2f m", "Frequency", first("%5.3f", *r.freq).c_str(), *r.wavelength_m);
    return text;
}

std::string structure_part(const structure_result& r)
{
    std::string text = "Structure\n";
    // Feet are present only when the height is known as a length; otherwise wavelengths and
    // degrees are printed alone. height_m must be set with height_ft, and height_deg with
    // height_wl, as neither is tested.
    if (r.height_wl && r.height_ft)
        text += line("  %-18s %s wl  %6.2f ft  %6.2f m  %6.2f deg", "Height", first("%6.3f", *r.height_wl).c_str(),
                     *r.height_ft, *r.height_m, *r.height_deg);
    else if (r.height_wl)
        text += line("  %-18s %s wl  %6.2f deg", "Height", first("%6.3f", *r.height_wl).c_str(), *r.height_deg);
    if (r.dist_km) {
        double miles = miles_from_km(*r.dist_km);
        // The second number of each pair is left-aligned to stand right behind the slash: one mile
        // prints as 1.00/5280.0.
        text += line("  %-18s %s/%-7.1f mi/ft  %5.2f/%-7.1f km/m", "Distance", first("%5.2f", miles).c_str(),
                     ft_from_miles(miles), *r.dist_km, m_from_km(*r.dist_km));
    }
    if (r.effect)
        text += line("  %-18s %s", "Efficiency", first("%6.3f", *r.effect).c_str());
    return text;
}

std::string estimate_part(const structure_result& r)
{
    std::string text = "Estimate\n";
    // re_rad_1km decides whether there is an estimate. Without it the errors are listed instead;
    // with it, chart_field, re_rad_1mi and ripple_db are used untested and must be set too.
    if (!r.re_rad_1km) {
        text += "  Not computed:\n";
        for (const std::string& error : r.errors)
            text += "    " + error + "\n";
        return text;
    }
    text += line("  %-18s %s mV/m at 1 km for 1 kW (FCC 73.190 Fig. 8)", "Chart reading",
                 first("%.2f", *r.chart_field).c_str());
    text += line("  %-18s %s mV/m at 1 mi  %s mV/m at 1 km", "Re-radiated field", first("%9.2f", *r.re_rad_1mi).c_str(),
                 first("%9.2f", *r.re_rad_1km).c_str());
    // An infinite ripple gets words of its own, as the number format would print "inf".
    if (std::isinf(*r.ripple_db))
        text += line("  %-18s unbounded: the re-radiated field reaches the station's own", "Pattern ripple");
    else
        text += line("  %-18s %s dB at most (non-directional limit: %.0f dB)", "Pattern ripple",
                     first("%.2f", *r.ripple_db).c_str(), non_directional_ripple_limit_db);
    return text + ripple_meaning;
}

// JSON has no infinity or NaN, so these become null just as a missing value does; for the ripple,
// "ripple_unbounded" tells the two apart.
nlohmann::ordered_json value_or_null(const std::optional<double>& value)
{
    if (!value || !std::isfinite(*value))
        return nullptr;
    return *value;
}

nlohmann::ordered_json screening_json(const std::optional<fcc_screening>& screening)
{
    if (!screening)
        return nullptr;
    return {{"applies", screening->applies},
            {"distance_limit_km", screening->distance_limit_km},
            {"height_limit_deg", screening->height_limit_deg}};
}

// A missing value stays missing, so `unit` is only called with a real number.
std::optional<double> scaled(const std::optional<double>& value, double (*unit)(double))
{
    return value ? std::optional<double>(unit(*value)) : std::nullopt;
}

double ft_from_km(double km)
{
    return ft_from_miles(miles_from_km(km));
}

// A note of the text report as one line of JSON.
std::string one_line(const char* note)
{
    std::string text;
    // A line break becomes a blank, and a blank at the start or after another blank is dropped, so
    // "days\n  before" becomes "days before".
    for (const char* c = note; *c; ++c) {
        if (*c == '\n')
            text += ' ';
        else if (!(*c == ' ' && (text.empty() || text.back() == ' ')))
            text += *c;
    }
    // Removes the blank left by the note's final line break. A note must therefore end in one, or
    // its last letter would go, and must not be empty.
    text.pop_back();
    return text;
}

} // namespace

std::string estimate_report(const structure_result& result)
{
    std::string text = station_part(result) + structure_part(result) + estimate_part(result);
    // One kind of screening is enough for the heading and the explanation; the other kind then
    // adds no line.
    if (result.fcc_nd || result.fcc_da) {
        text += "FCC 47 CFR 1.30002 screening\n";
        text += screening_line("Non-directional", result.fcc_nd);
        text += screening_line("Directional", result.fcc_da);
        text += screening_meaning;
    }
    return text;
}

std::string estimate_json(const structure_result& r)
{
    // The ordered type keeps the keys in the order written here, where the plain json type would
    // sort them.
    nlohmann::ordered_json json = {
        {"field_mv_m_at_1km", value_or_null(r.field_1km)},
        {"field_mv_m_at_1mi", value_or_null(scaled(r.field_1km, field_mile_from_km))},
        {"direction_deg", value_or_null(r.direction)},
        {"freq_mhz", value_or_null(r.freq)},
        {"wavelength_m", value_or_null(r.wavelength_m)},
        {"height_wl", value_or_null(r.height_wl)},
        {"height_ft", value_or_null(r.height_ft)},
        {"height_m", value_or_null(r.height_m)},
        {"height_deg", value_or_null(r.height_deg)},
        {"distance_km", value_or_null(r.dist_km)},
        {"distance_mi", value_or_null(scaled(r.dist_km, miles_from_km))},
        {"distance_ft", value_or_null(scaled(r.dist_km, ft_from_km))},
        {"distance_m", value_or_null(scaled(r.dist_km, m_from_km))},
        {"efficiency", value_or_null(r.effect)},
        {"chart_field_mv_m_at_1km_for_1kw", value_or_null(r.chart_field)},
        {"re_rad_mv_m_at_1mi", value_or_null(r.re_rad_1mi)},
        {"re_rad_mv_m_at_1km", value_or_null(r.re_rad_1km)},
        {"ripple_db", value_or_null(r.ripple_db)},
        {"ripple_unbounded", r.ripple_db && std::isinf(*r.ripple_db)},
        {"ripple_limit_non_directional_db", non_directional_ripple_limit_db},
        {"fcc_1_30002_non_directional", screening_json(r.fcc_nd)},
        {"fcc_1_30002_directional", screening_json(r.fcc_da)},
        {"errors", r.errors},
        {"notes", nlohmann::ordered_json::array({one_line(screening_meaning), one_line(ripple_meaning)})},
    };
    return json.dump(2) + "\n";
}
