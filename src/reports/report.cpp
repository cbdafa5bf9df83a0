/*
 * Writes one structure's result as a plain-text report and as a JSON document. Both are put
 * together from helpers that format one section or one object, reading the same result, the
 * optional moment-method run and its settings, and computing little beyond units. Optional values
 * steer both: the text leaves out a line or gives the reason, while the JSON document keeps its
 * keys and gives null. The helpers rely on groups of values being set together, so several test
 * one optional and then read its companions.
 */
#include "reports/report.h"

#include "formats/number_text.h"
#include "formats/output_names.h"
#include "formats/text_line.h"
#include "mom/compensation.h"
#include "station/units.h"

#include <cmath>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <numbers>
#include <sstream>

namespace {

// This text and the next are printed as they stand and also folded into JSON notes by one_line,
// which drops the last character; each must therefore end in a newline.
const char screening_meaning[] =
    "  A yes means that the rule asks for notice to the station at least 30 days\n"
    "  before construction and a moment-method study of the structure's effect on\n"
    "  the station's pattern. This screening is a reading of the rule, not legal\n"
    "  advice.\n";
const char ripple_meaning[] = "  The ripple is the textbook figure for a field re-radiated alike in every\n"
                              "  direction, not the rule's moment-method study, which can exceed it.\n";
// Holds no line breaks of its own, because the text report wraps it and JSON takes it whole. At
// efficiency 1 with the chart equal to theory, the ratio is sqrt(1 / 2), about 0.71.
const char textbook_note[] =
    "The textbook estimate is no upper bound: the grounded or the insulated wire can exceed it, "
    "and the tuned one always does, textbook/tuned being sqrt(efficiency / 2) x (chart / "
    "theory)^2, below 1 at every height.";

// `value` by `format`, but a value too large for a fixed point (a height of 1e300 wl, kept
// for the screening) with four digits and an exponent, so that no line runs to 300 digits.
std::string shown(const char* format, double value)
{
    // In fixed point 1e300 has 301 digits before the point, far more than the buffer holds; by
    // %.4g it is "1e+300". The switch is at a size of 1e9, for either sign.
    char text[64];
    std::snprintf(text, sizeof text, std::fabs(value) >= 1e9 ? "%.4g" : format, value);
    return text;
}

// `text` right-aligned in the report's first value column.
std::string first(const char* format, double value)
{
    std::string text = shown(format, value);
    char aligned[80];
    // The width pads short text to ten places but does not cut longer text, so a wide value shifts
    // the rest of its line instead of losing digits.
    std::snprintf(aligned, sizeof aligned, "%10s", text.c_str());
    return aligned;
}

// `text` right-aligned in the report's first value column.
std::string aligned(const std::string& text)
{
    char out[80];
    std::snprintf(out, sizeof out, "%10s", text.c_str());
    return out;
}

// Empty when there is no screening of this kind, so the caller can add both kinds without testing
// them first.
std::string screening_line(const char* kind, const std::optional<fcc_screening>& screening)
{
    if (!screening)
        return "";
    return text_line("  %-18s %10s  (within %.4g km and taller than %.0f deg)", kind,
        screening->applies ? "yes" : "no", screening->distance_limit_km, screening->height_limit_deg);
}

// The field is held in mV/m at 1 km, and the figure at 1 mi is derived from it. A set frequency
// must come with its wavelength, which is read without a test of its own.
std::string station_part(const structure_result& r)
{
    std::string text = "Station\n";
    if (r.field_1km)
        text += text_line("  %-18s %s mV/m at 1 mi  %s mV/m at 1 km", "Effective field",
            first("%10.2f", field_mile_from_km(*r.field_1km)).c_str(), first("%10.2f", *r.field_1km).c_str());
    if (r.direction)
        text += text_line("  %-18s %s degrees true", "Direction", first("%5.1f", *r.direction).c_str());
    if (r.freq)
        text += text_line("  %-18s %s MHz (%.6g kHz), wavelength %.2f m", "Frequency",
            first("%5.3f", *r.freq).c_str(), khz_from_mhz(*r.freq), *r.wavelength_m);
    return text;
}

// A height in feet must come with metres and degrees, and one in wavelengths alone with degrees:
// these companions are read without a test. With wavelengths but no feet, the line leaves out ft
// and m.
std::string structure_part(const structure_result& r)
{
    std::string text = "Structure\n";
    if (r.height_wl && r.height_ft)
        text += text_line("  %-18s %s wl  %6s ft  %6s m  %6s deg", "Height",
            first("%6.3f", *r.height_wl).c_str(), shown("%.2f", *r.height_ft).c_str(),
            shown("%.2f", *r.height_m).c_str(), shown("%.2f", *r.height_deg).c_str());
    else if (r.height_wl)
        text += text_line("  %-18s %s wl  %6s deg", "Height", first("%6.3f", *r.height_wl).c_str(),
            shown("%.2f", *r.height_deg).c_str());
    if (r.dist_km) {
        double miles = miles_from_km(*r.dist_km);
        text += text_line("  %-18s %s/%-7s mi/ft  %5s/%-7s km/m", "Distance", first("%5.2f", miles).c_str(),
            shown("%.1f", ft_from_miles(miles)).c_str(), shown("%.2f", *r.dist_km).c_str(),
            shown("%.1f", m_from_km(*r.dist_km)).c_str());
    }
    if (r.effect)
        text += text_line("  %-18s %s", "Efficiency", first("%6.3f", *r.effect).c_str());
    return text;
}

// "40.005000 N, 75.002000 W": six places are a tenth of a metre.
std::string position_text(double lat, double lon)
{
    // The sign becomes a letter, so the number itself is printed without it: a longitude of
    // -75.002 gives "75.002000 W". Zero counts as N or E.
    char text[64];
    std::snprintf(text, sizeof text, "%.6f %c, %.6f %c", std::fabs(lat), lat < 0 ? 'S' : 'N', std::fabs(lon),
        lon < 0 ? 'W' : 'E');
    return text;
}

std::string estimate_part(const structure_result& r)
{
    std::string text = "Estimate\n";
    // The re-radiated field stands for the whole estimate: when it is set, the chart reading, the
    // field at 1 mi and the ripple are read without a test. When it is missing, the errors say why
    // and the note on the ripple is left out.
    if (!r.re_rad_1km) {
        text += "  Not computed:\n";
        for (const std::string& error : r.errors)
            text += "    " + error + "\n";
        return text;
    }
    text += text_line("  %-18s %s mV/m at 1 km for 1 kW (FCC 73.190 Fig. 8)", "Chart reading",
        first("%.2f", *r.chart_field).c_str());
    text += text_line("  %-18s %s mV/m at 1 mi  %s mV/m at 1 km", "Re-radiated field",
        first("%9.2f", *r.re_rad_1mi).c_str(), first("%9.2f", *r.re_rad_1km).c_str());
    // An infinite ripple means that the two fields can cancel completely; put through the number
    // format it would read "inf dB".
    if (std::isinf(*r.ripple_db))
        text += text_line(
            "  %-18s unbounded: the re-radiated field is as strong as the station's", "Pattern ripple");
    else
        text += text_line("  %-18s %s dB at most (non-directional limit: %.0f dB)", "Pattern ripple",
            first("%.2f", *r.ripple_db).c_str(), non_directional_ripple_limit_db);
    return text + ripple_meaning;
}

// `text` after `lead` on as many lines as it takes within 80 columns, the later ones
// indented by `indent` blanks.
std::string wrapped(const std::string& lead, const std::string& text, std::size_t indent)
{
    constexpr std::size_t columns = 80;
    std::string out = lead;
    // `width` counts the columns used on the current line, not in the whole text, and takes one
    // byte as one column.
    std::size_t width = lead.size();
    // Reading word by word splits at whitespace, so line breaks and runs of blanks in `text`
    // collapse to single blanks.
    std::istringstream words(text);
    for (std::string word; words >> word;) {
        // A word goes to a new line if it and the blank before it would pass column 80: after a
        // lead of 20, a word of 59 just fits and one of 60 does not. The second test is for a word
        // too long for a whole line: on a fresh line `width` equals `indent`, so the word is
        // placed there and runs over instead of leaving an empty line behind.
        if (width + 1 + word.size() > columns && width > indent) {
            out += "\n" + std::string(indent, ' ');
            width = indent;
        } else {
            out += ' ';
            ++width;
        }
        out += word;
        width += word.size();
    }
    return out + "\n";
}

// Both positions as read, each with what it was read from, and the geodesic between them.
std::string positions_part(const structure_result& r)
{
    // Without both positions, as when the distance was typed, there is no section. The longitudes
    // are read without a test, so each must be set whenever its latitude is.
    if (!r.station_lat || !r.lat || !r.dist_km || !r.direction)
        return "";
    // Two blanks, an 18-column label and one blank put the values at column 21; later lines use
    // the same indent to stay under the value.
    constexpr std::size_t value_column = 21;
    std::string text = "Positions (WGS84)\n";
    text += wrapped("  Station            " + position_text(*r.station_lat, *r.station_lon),
        "from " + r.station_position_from, value_column);
    text += wrapped(
        "  Structure          " + position_text(*r.lat, *r.lon), "from " + r.position_from, value_column);
    text += text_line("  %-18s %s km, azimuth %.1f degrees true at the station", "Geodesic",
        first("%.4f", *r.dist_km).c_str(), *r.direction);
    return text;
}

// The widths repeat those of the heading in mom_results: 2 + 16 for the label, then 13, 14 and 14.
// Change them together or the figures leave their columns.
std::string mom_field_line(const char* base, const mom_field& field)
{
    return text_line("  %-16s%13.2f%14.2f%14.2f%s", base, field.at_1mi, field.at_1km, field.textbook_ratio,
        field.textbook_below ? "  textbook below" : "");
}

// Looks at the size alone, so a large negative reactance counts as much as a positive one.
// Infinity passes too, so a caller that names an open base must test for that first.
bool very_large(double ohms)
{
    return std::fabs(ohms) > very_large_reactance_ohms;
}

// A base reactance as the report gives it: three figures and its sign, for a figure 40
// segments do not converge further.
std::string reactance_text(double ohms)
{
    if (std::isinf(ohms))
        return "an open base";
    if (very_large(ohms))
        return "very large (anti-resonance)";
    return aligned((ohms > 0.0 ? "+" : "") + three_figures(ohms)) + " ohm at the base";
}

// The inductor or the capacitor of the detuning reactance.
std::string component_text(const mom_detuning& d)
{
    // A size of 0 means that the detuning does not use that kind of part; with both at 0 nothing
    // is added, and the reactance stands alone on its line.
    if (d.inductance_uh > 0.0)
        return " (" + three_figures(d.inductance_uh) + " uH inductor)";
    if (d.capacitance_pf > 0.0)
        return " (" + three_figures(d.capacitance_pf) + " pF capacitor)";
    return "";
}

std::string impedance_text(std::complex<double> z)
{
    // The magnitude decides, so a large resistance alone is enough for words in place of figures.
    // Below the limit the sign moves ahead of the j: 36.5 - 21.2i reads "36.5 - j21.2 ohm", padded
    // on the left.
    if (very_large(std::abs(z)))
        return "very large (anti-resonance) at the grounded base";
    return aligned(three_figures(z.real())) + (z.imag() < 0 ? " - j" : " + j") +
        three_figures(std::fabs(z.imag())) + " ohm at the grounded base";
}

// The skirt's reactance between ring and base, as the base's is given.
std::string skirt_reactance_text(const skirt_result& s)
{
    // The open ring is tested first because infinity also counts as very large. Unlike
    // reactance_text, this one adds the component itself, and says when the reactance was given.
    std::string text = std::isinf(s.reactance_ohms) ? "an open ring"
        : very_large(s.reactance_ohms)
        ? "very large (anti-resonance)"
        : aligned((s.reactance_ohms > 0.0 ? "+" : "") + three_figures(s.reactance_ohms)) +
            " ohm ring to base";
    if (s.inductance_uh > 0.0)
        text += " (" + three_figures(s.inductance_uh) + " uH inductor)";
    if (s.capacitance_pf > 0.0)
        text += " (" + three_figures(s.capacitance_pf) + " pF capacitor)";
    return text + (s.reactance_given ? ", as given" : "");
}

// A failed skirt still gets a line, with its error in place of the figures. Otherwise the shape,
// the remaining field and the reactance follow, and a sentence when the skirt does not detune the
// structure.
std::string skirt_results(const skirt_result& s)
{
    const skirt_geometry& g = s.geometry;
    // to the millimetre: an offset found from a lattice's faces has as many digits as a double
    std::string shape = std::to_string(g.wires) + (g.wires == 1 ? " wire " : " wires ") +
        shortest_text(std::round(g.offset_m * 1000.0) / 1000.0) + " m from the axis, ring at " + shortest_text(g.bottom_m) +
        " m, bond at " + (s.top_found ? three_figures(g.top_m) : shortest_text(g.top_m)) + " m";
    if (!s.error.empty())
        return wrapped("  Skirt              not computed:", s.error, 4);
    shape += std::string(s.top_found ? " (the bond height found)" : "") + ", " +
        shortest_text(skirt_wire_radius_m) + " m wire, " + std::to_string(s.segments) + " segments";
    std::string text = wrapped("  Skirt             ", shape, 21);
    // The share is a fraction of the grounded field, printed in percent: 0.034 reads 3.4%. The
    // label tells a skirt with a given reactance from one whose reactance was found to detune it.
    text += text_line("  %-16s%13.2f%14.2f  %s%% of the grounded field",
        s.reactance_given ? "Skirt leaves" : "Skirt detuned", s.at_1mi, s.at_1km,
        first("%.3g", 100.0 * s.share).c_str());
    text += text_line("  %-18s %s", "Skirt reactance", skirt_reactance_text(s).c_str());
    if (!s.detunes)
        text += wrapped(" ",
            s.reactance_given ? "This skirt reactance does not detune the structure: more than a tenth of "
                                "the grounded field remains."
                              : "A skirt reactance does not detune this structure: more than a tenth of the "
                                "grounded field remains, even with the least.",
            2);
    return text;
}

// Which network the detuning reactance was found with: the rule's lossless one, or with its loss.
std::string network_loss_text(double loss_ohms, double coil_q)
{
    // Only a loss of exactly 0 gets the lossless wording; a loss above it is printed as a
    // resistance. The Q is mentioned only when above 0, so 0 stands for none.
    if (loss_ohms == 0.0)
        return "lossless, as 47 CFR 1.30002(c) models it";
    std::string text = three_figures(loss_ohms) + " ohm in series with the reactance";
    if (coil_q > 0.0)
        text += " (a coil or capacitor of Q " + shortest_text(coil_q) + ")";
    return text;
}

// A component's size as the report gives it: four figures, enough that the network's reactance
// computed back from them is within a part in a thousand.
std::string four_figures(double v)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.4g", v);
    return text;
}

// Needs an entry in mom.also: the first one supplies the second frequency and reactance for the
// trap test. The reactances at both frequencies are computed from the network's own parts, so a
// reader can compare them with the reactances that detune the structure.
std::string network_text(const lc_network& n, const structure_mom& mom, double freq)
{
    station_reactance here{freq, mom.check.detuned.reactance_ohms};
    station_reactance there{mom.also[0].freq_mhz, mom.also[0].detuned.reactance_ohms};
    std::string kind = n.kind == lc_kind::series ? "series L-C"
        : lc_is_trap(n, here, there)             ? "parallel L-C trap"
                                                 : "parallel L-C";
    return kind + ", " + four_figures(n.inductance_uh) + " uH and " + four_figures(n.capacitance_pf) +
        " pF, resonant at " + first("%.4g", n.resonance_mhz) +
        " MHz: " + three_figures(lc_reactance(n, freq)) + " ohm at " + shortest_text(freq) + " MHz and " +
        three_figures(lc_reactance(n, there.freq_mhz)) + " ohm at " + shortest_text(there.freq_mhz) + " MHz";
}

// The detuning at the other stations' frequencies and the networks for both.
std::string also_results(const structure_mom& mom, double freq)
{
    std::string text;
    // A failure at one frequency is printed and passed over, so the remaining frequencies and the
    // networks still appear.
    for (const also_station& also : mom.also) {
        std::string at = "  At " + shortest_text(also.freq_mhz) + " MHz";
        if (!also.error.empty()) {
            text += wrapped(at + " not computed:", also.error, 4);
            continue;
        }
        char lead[64];
        std::snprintf(lead, sizeof lead, "%-20s", at.c_str());
        text += text_line("%s %s%s", lead, reactance_text(also.detuned.reactance_ohms).c_str(),
            component_text(also.detuned).c_str());
        if (!also.detuned.detunes)
            text += wrapped(" ",
                "A base reactance does not detune this structure at " + shortest_text(also.freq_mhz) +
                    " MHz.",
                2);
    }
    // Without a network object there is nothing more to say; an object with an empty list is
    // different, as it carries its reason in `none` and gets a line for it.
    if (!mom.network)
        return text;
    for (const lc_network& n : mom.network->networks)
        text += wrapped("  Both stations     ", network_text(n, mom, freq), 21);
    if (mom.network->networks.empty())
        text += wrapped(
            mom.also.size() > 1 ? "  All stations       no network:" : "  Both stations      no network:",
            mom.network->none, 4);
    return text;
}

// Expects a result without an error: its figures are printed untested, except the base loss and
// the skirt, which are left out when there are none.
std::string mom_results(const mom_result& check, const mom_settings& settings)
{
    std::string text = text_line("%18s%13s%14s%14s", "", "mV/m at 1 mi", "mV/m at 1 km", "textbook/MoM");
    text += mom_field_line("Grounded base", check.grounded);
    text += mom_field_line("Insulated base", check.insulated);
    text += mom_field_line("Tuned maximum", check.tuned);
    text += text_line("  %-16s%13.2f%14.2f", "Detuned base", check.detuned.at_1mi, check.detuned.at_1km);
    text += text_line("  %-18s %s m above the ground", "Insulated gap", first("%.2f", check.gap_m).c_str());
    text += text_line("  %-18s %s", "Tuned by", reactance_text(check.tuned_reactance_ohms).c_str());
    text += text_line("  %-18s %s%s", "Detuned by", reactance_text(check.detuned.reactance_ohms).c_str(),
        component_text(check.detuned).c_str());
    if (!check.detuned.detunes)
        text += wrapped(" ",
            "A base reactance does not detune this structure: more than a tenth of the grounded field "
            "remains.",
            2);
    text += wrapped("  Detuning network  ", network_loss_text(check.detuned.loss_ohms, check.coil_q), 21);
    text += text_line("  %-18s %s", "Input impedance", impedance_text(check.input_impedance).c_str());
    if (check.base_loss_ohms > 0.0)
        text += text_line("  %-18s %s ohm in series at the grounded base", "Base loss",
            first("%.3g", check.base_loss_ohms).c_str());
    // a radius from face widths says so at length: the line wraps under its value column
    char lead[64], wire[160];
    std::snprintf(lead, sizeof lead, "  %-18s %s", "Wire", first("%.3g", settings.radius_m).c_str());
    std::snprintf(wire, sizeof wire, "m radius %s, %d segments%s", settings.radius_from.c_str(),
        check.segments, check.extended_kernel ? ", extended kernel" : "");
    text += wrapped(lead, wire, 21);
    if (check.skirt)
        text += skirt_results(*check.skirt);
    return text;
}

// To be called only with mom.ripple set, and then the AM tower's height must be set too. The
// textbook ripple is read only once the computed one is known to have no error.
std::string mom_ripple_part(const structure_result& r, const structure_mom& mom, const mom_settings& settings)
{
    const ripple_result& ripple = *mom.ripple;
    std::string text = text_line("  %-18s %s deg, %.3g m radius %s, driven at its base", "AM tower",
        first("%.2f", *r.am_tower_deg).c_str(), settings.am_radius_m, settings.am_radius_from.c_str());
    if (!ripple.error.empty())
        return text + wrapped("  MoM ripple         not computed:", ripple.error, 4);
    // The word is the default and a finite ripple overwrites it, so an infinite one is never put
    // through the number format.
    char textbook[32] = "unbounded";
    if (!std::isinf(*r.ripple_db))
        std::snprintf(textbook, sizeof textbook, "%.2f dB", *r.ripple_db);
    text += text_line("  %-18s %s dB at most (textbook %s, 1.30002(a): %.0f dB)", "MoM ripple",
        first("%.2f", ripple.max_deviation_db).c_str(), textbook, non_directional_ripple_limit_db);
    // A null in the pattern lies infinitely far below the RMS circle in decibels, hence the words
    // for that case.
    char below[32] = "without bound";
    if (!std::isinf(ripple.below_rms_db))
        std::snprintf(below, sizeof below, "%.2f dB", ripple.below_rms_db);
    text += text_line("  %-18s %s dB above, %s below its own RMS circle", "MoM pattern",
        first("+%.2f", ripple.above_rms_db).c_str(), below);
    // Without the direction from the station to the structure, the angles cannot be tied to true
    // north, so the azimuth is left out.
    if (r.direction)
        text += text_line(
            "  %-18s %s degrees true", "Worst azimuth", first("%5.1f", ripple.worst_azimuth_deg).c_str());
    if (mom.detuned_ripple && mom.detuned_ripple->error.empty())
        text += text_line("  %-18s %s dB at most, the structure detuned", "Detuned ripple",
            first("%.2f", mom.detuned_ripple->max_deviation_db).c_str());
    else if (mom.detuned_ripple)
        text += wrapped("  Detuned ripple     not computed:", mom.detuned_ripple->error, 4);
    return text;
}

std::string mom_part(const structure_result& r, const structure_mom& mom, const mom_settings& settings)
{
    std::string text = "Moment method (nec2c)\n";
    // Leaving here matters for what follows: the frequency is read without a test below, which
    // only a computed run allows.
    if (!mom.computed)
        return text + "  Not computed: it needs every value of the estimate\n";
    if (mom.check.error.empty())
        text += mom_results(mom.check, settings) + also_results(mom, *r.freq);
    else
        text += wrapped("  Not computed:", mom.check.error, 4);
    // The ripple is tested apart from the check, so it is printed even when the check above
    // failed. The two closing notes follow in either case.
    if (mom.ripple)
        text += mom_ripple_part(r, mom, settings);
    return text + wrapped(" ", textbook_note, 2) + wrapped(" ", mom_assumptions, 2);
}

// JSON has no infinity or NaN, so these become null just as a missing value does; estimate_json
// adds a flag that tells an unbounded ripple from one not computed.
nlohmann::ordered_json value_or_null(const std::optional<double>& value)
{
    if (!value || !std::isfinite(*value))
        return nullptr;
    return *value;
}

// A limit derived from the frequency, rounded to what it is: 0.2997 km, not the
// 0.29969999999999997 that scaling metres to km leaves.
double settled(double value)
{
    // Twelve digits hide the rounding error of a double, which shows at about the sixteenth, and
    // reading the text back gives the double nearest to the short figure.
    char text[32];
    std::snprintf(text, sizeof text, "%.12g", value);
    return std::strtod(text, nullptr);
}

nlohmann::ordered_json screening_json(const std::optional<fcc_screening>& screening)
{
    if (!screening)
        return nullptr;
    // A braced list whose items are all pairs starting with a string becomes a JSON object, here
    // and in the functions below; one item of another shape would turn the whole into an array.
    return {{output_name::screening_keys::applies, screening->applies},
        {output_name::screening_keys::distance_limit_km, settled(screening->distance_limit_km)},
        {output_name::screening_keys::height_limit_deg, screening->height_limit_deg}};
}

// Takes the conversion as a plain function, so unit conversions can be passed by name; a missing
// value stays missing and the function is not called.
std::optional<double> scaled(const std::optional<double>& value, double (*unit)(double))
{
    return value ? std::optional<double>(unit(*value)) : std::nullopt;
}

// Joins two conversions because `scaled` accepts a single function: 1.609344 km becomes 1 mi and
// then 5280 ft.
double ft_from_km(double km)
{
    return ft_from_miles(miles_from_km(km));
}

// A note of the text report as one line of JSON.
std::string one_line(const char* note)
{
    std::string text;
    for (const char* c = note; *c; ++c) {
        // A newline becomes a blank, and blanks at the start or after another blank are dropped,
        // so the indent of the next line leaves no gap between the words.
        if (*c == '\n')
            text += ' ';
        else if (!(*c == ' ' && (text.empty() || text.back() == ' ')))
            text += *c;
    }
    // The note's last newline has become a blank by now, and this removes it. The text must not be
    // empty here.
    text.pop_back();
    return text;
}

nlohmann::ordered_json mom_field_json(const mom_field& field)
{
    return {{output_name::field_keys::mv_m_at_1km, field.at_1km},
        {output_name::field_keys::mv_m_at_1mi, field.at_1mi},
        {output_name::field_keys::textbook_over_mom, field.textbook_ratio},
        {output_name::field_keys::textbook_below_mom, field.textbook_below}};
}

// Serves both the plain ripple and the detuned one. A failed run gives null for each figure and
// keeps the error. Two figures can be null after a good run as well: the azimuth when no direction
// is known, and the depth below RMS when it is infinite.
nlohmann::ordered_json ripple_figures_json(const structure_result& r, const ripple_result& ripple)
{
    bool ok = ripple.error.empty();
    auto when_ok = [ok](nlohmann::ordered_json value) { return ok ? value : nullptr; };
    return {{output_name::ripple_keys::db, when_ok(ripple.max_deviation_db)},
        {output_name::ripple_keys::above_rms_db, when_ok(ripple.above_rms_db)},
        {output_name::ripple_keys::below_rms_db,
            when_ok(std::isinf(ripple.below_rms_db) ? nullptr : nlohmann::ordered_json(ripple.below_rms_db))},
        {output_name::ripple_keys::worst_azimuth_deg,
            ok && r.direction ? nlohmann::ordered_json(ripple.worst_azimuth_deg) : nullptr},
        {output_name::ripple_keys::error, ok ? nullptr : nlohmann::ordered_json(ripple.error)}};
}

nlohmann::ordered_json mom_ripple_json(
    const structure_result& r, const structure_mom& mom, const mom_settings& settings)
{
    const ripple_result& ripple = *mom.ripple;
    nlohmann::ordered_json json = {{output_name::ripple_keys::am_tower_wl, *r.am_tower_wl},
        {output_name::ripple_keys::am_tower_deg, *r.am_tower_deg},
        {output_name::ripple_keys::am_tower_radius_m, settings.am_radius_m},
        {output_name::ripple_keys::am_tower_radius_from, settings.am_radius_from}};
    // The figures are copied to this object's own level, but their error is held back to come
    // last, after the limit and the detuned figures: insertion order is output order.
    nlohmann::ordered_json figures = ripple_figures_json(r, ripple);
    for (auto it = figures.begin(); it != figures.end(); ++it)
        if (it.key() != output_name::ripple_keys::error)
            json[it.key()] = it.value();
    json[output_name::ripple_keys::textbook_ripple_db] = value_or_null(r.ripple_db);
    json[output_name::ripple_limit_nd_db] = non_directional_ripple_limit_db;
    json[output_name::ripple_keys::detuned] =
        mom.detuned_ripple ? ripple_figures_json(r, *mom.detuned_ripple) : nullptr;
    json[output_name::ripple_keys::error] = figures[output_name::ripple_keys::error];
    return json;
}

// Null for an open base, which no number stands for.
nlohmann::ordered_json ohms_json(double ohms)
{
    return std::isinf(ohms) ? nullptr : nlohmann::ordered_json(ohms);
}

// A size of the detuning component, null when it is the other kind or none.
nlohmann::ordered_json size_json(double size)
{
    return size > 0.0 ? nlohmann::ordered_json(size) : nullptr;
}

nlohmann::ordered_json mom_detuned_json(const mom_result& check)
{
    return {{output_name::field_keys::reactance_ohm, ohms_json(check.detuned.reactance_ohms)},
        {output_name::field_keys::inductance_uh, size_json(check.detuned.inductance_uh)},
        {output_name::field_keys::capacitance_pf, size_json(check.detuned.capacitance_pf)},
        {output_name::field_keys::mv_m_at_1km, check.detuned.at_1km},
        {output_name::field_keys::mv_m_at_1mi, check.detuned.at_1mi},
        {output_name::field_keys::detunes, check.detuned.detunes},
        {output_name::field_keys::loss_ohm, check.detuned.loss_ohms}};
}

nlohmann::ordered_json skirt_json(const skirt_result& s)
{
    namespace key = output_name::skirt_keys;
    namespace field = output_name::field_keys;
    const skirt_geometry& g = s.geometry;
    // What describes the skirt is kept on failure, while the results turn null. The bond height
    // can be either: it is null only when it was to be found and the run failed, since a given
    // height still holds.
    bool ok = s.error.empty();
    auto when_ok = [ok](nlohmann::ordered_json value) { return ok ? value : nullptr; };
    return {{key::wires, g.wires}, {key::offset_m, g.offset_m}, {key::bottom_m, g.bottom_m},
        {key::top_m, ok || !s.top_found ? nlohmann::ordered_json(g.top_m) : nullptr},
        {key::top_found, s.top_found}, {key::wire_radius_m, skirt_wire_radius_m},
        {key::reactance_given, s.reactance_given},
        {field::reactance_ohm, when_ok(ohms_json(s.reactance_ohms))},
        {field::inductance_uh, when_ok(size_json(s.inductance_uh))},
        {field::capacitance_pf, when_ok(size_json(s.capacitance_pf))},
        {field::mv_m_at_1km, when_ok(s.at_1km)}, {field::mv_m_at_1mi, when_ok(s.at_1mi)},
        {key::grounded_share, when_ok(s.share)}, {field::detunes, when_ok(s.detunes)},
        {key::segments, when_ok(s.segments)}, {key::error, ok ? nullptr : nlohmann::ordered_json(s.error)}};
}

// Lists under each key, one entry a frequency.
nlohmann::ordered_json also_json(const structure_mom& mom)
{
    namespace key = output_name::station_keys;
    namespace field = output_name::field_keys;
    nlohmann::ordered_json json;
    // Creating the lists first fixes the order of the keys, and gives an empty list rather than a
    // missing key when there is no entry.
    for (const char* name : {key::freq_mhz, field::reactance_ohm, field::inductance_uh, field::capacitance_pf,
             field::detunes, key::error})
        json[name] = nlohmann::ordered_json::array();
    // Each turn pushes one item to each list, null where the frequency failed, so the same
    // position means the same station in all of them. The frequency itself is kept on failure.
    for (const also_station& also : mom.also) {
        bool ok = also.error.empty();
        json[key::freq_mhz].push_back(also.freq_mhz);
        json[field::reactance_ohm].push_back(ok ? ohms_json(also.detuned.reactance_ohms) : nullptr);
        json[field::inductance_uh].push_back(ok ? size_json(also.detuned.inductance_uh) : nullptr);
        json[field::capacitance_pf].push_back(ok ? size_json(also.detuned.capacitance_pf) : nullptr);
        json[field::detunes].push_back(ok ? nlohmann::ordered_json(also.detuned.detunes) : nullptr);
        json[key::error].push_back(ok ? nullptr : nlohmann::ordered_json(also.error));
    }
    return json;
}

// Lists under each key, one entry a network that fits, and why none does.
nlohmann::ordered_json network_json(const structure_mom& mom, double freq)
{
    namespace key = output_name::station_keys;
    namespace field = output_name::field_keys;
    // Null means that there is no network result at all; an object with empty lists means that
    // none fits, with the reason under the last key. Past this test mom.also must have an entry,
    // as its first one is read below.
    if (!mom.network)
        return nullptr;
    nlohmann::ordered_json json;
    for (const char* name :
        {key::kind, field::inductance_uh, field::capacitance_pf, key::resonance_mhz, key::trap})
        json[name] = nlohmann::ordered_json::array();
    station_reactance here{freq, mom.check.detuned.reactance_ohms};
    station_reactance there{mom.also[0].freq_mhz, mom.also[0].detuned.reactance_ohms};
    // The trap test runs for series networks too, unlike in the text report, where a series
    // network is named before the test.
    for (const lc_network& n : mom.network->networks) {
        json[key::kind].push_back(lc_kind_name(n.kind));
        json[field::inductance_uh].push_back(n.inductance_uh);
        json[field::capacitance_pf].push_back(n.capacitance_pf);
        json[key::resonance_mhz].push_back(n.resonance_mhz);
        json[key::trap].push_back(lc_is_trap(n, here, there));
    }
    json[key::none] = mom.network->none.empty() ? nullptr : nlohmann::ordered_json(mom.network->none);
    return json;
}

nlohmann::ordered_json mom_json(
    const structure_result& r, const structure_mom& mom, const mom_settings& settings)
{
    const mom_result& check = mom.check;
    // `ok` governs the results of the check. The settings, the ripple and the notes stand outside
    // it, so they appear even when the check failed.
    bool ok = mom.computed && check.error.empty();
    auto when_ok = [ok](nlohmann::ordered_json value) { return ok ? value : nullptr; };
    std::string error = !mom.computed ? "not computed: it needs every value of the estimate" : check.error;
    // 40 segments do not converge a reactance or an impedance this large
    bool anti_resonance = very_large(check.tuned_reactance_ohms) ||
        very_large(check.detuned.reactance_ohms) || very_large(std::abs(check.input_impedance));
    // Finite figures above the limit are still given as numbers, with the anti-resonance flag to
    // mark them, where the text report puts words. The frequency is read only when `ok` holds,
    // because a run that was not computed may lack it.
    return {
        {output_name::mom_keys::radius_m, settings.radius_m},
        {output_name::mom_keys::radius_from, settings.radius_from},
        {output_name::mom_keys::grounded, when_ok(mom_field_json(check.grounded))},
        {output_name::mom_keys::insulated, when_ok(mom_field_json(check.insulated))},
        {output_name::mom_keys::tuned, when_ok(mom_field_json(check.tuned))},
        {output_name::mom_keys::detuned, when_ok(ok ? mom_detuned_json(check) : nullptr)},
        {output_name::mom_keys::textbook_below, when_ok(textbook_below_names(check))},
        {output_name::mom_keys::insulated_gap_m, when_ok(check.gap_m)},
        {output_name::mom_keys::tuned_reactance_ohm, when_ok(ohms_json(check.tuned_reactance_ohms))},
        {output_name::mom_keys::input_resistance_ohm, when_ok(check.input_impedance.real())},
        {output_name::mom_keys::input_reactance_ohm, when_ok(check.input_impedance.imag())},
        {output_name::mom_keys::anti_resonance, when_ok(anti_resonance)},
        {output_name::mom_keys::base_loss_ohm, settings.base_loss_ohms},
        {output_name::mom_keys::coil_q,
            settings.coil_q > 0.0 ? nlohmann::ordered_json(settings.coil_q) : nullptr},
        {output_name::mom_keys::segments, when_ok(check.segments)},
        {output_name::mom_keys::extended_kernel, when_ok(check.extended_kernel)},
        {output_name::mom_keys::ripple, mom.ripple ? mom_ripple_json(r, mom, settings) : nullptr},
        {output_name::mom_keys::skirt, ok && check.skirt ? skirt_json(*check.skirt) : nullptr},
        {output_name::mom_keys::also, ok && !mom.also.empty() ? also_json(mom) : nullptr},
        {output_name::mom_keys::network, ok ? network_json(mom, *r.freq) : nullptr},
        {output_name::mom_keys::textbook_note, textbook_note},
        {output_name::mom_keys::assumptions, mom_assumptions},
        {output_name::mom_keys::error, error.empty() ? nullptr : nlohmann::ordered_json(error)},
    };
}

const char geodesic_source[] = "the geodesic on the WGS84 ellipsoid between the positions";

nlohmann::ordered_json distance_from(const structure_result& r)
{
    // The latitude tells the sources apart: with a position for the structure the distance was
    // worked out from it, otherwise it was typed. Null when there is no distance to explain.
    if (!r.dist_km)
        return nullptr;
    return r.lat ? geodesic_source : "as typed";
}

// Follows the same rule as distance_from, so the two keys agree on the kind of source when both
// values are set.
nlohmann::ordered_json direction_from(const structure_result& r)
{
    if (!r.direction)
        return nullptr;
    return r.lat ? "the geodesic's initial azimuth at the station" : "as typed";
}

} // namespace

// The sections come in a fixed order. A null `mom` leaves the moment-method section out, and the
// screening stands last, its heading and meaning printed once if at least one kind was screened.
std::string estimate_report(
    const structure_result& result, const structure_mom* mom, const mom_settings& settings)
{
    std::string text =
        station_part(result) + structure_part(result) + positions_part(result) + estimate_part(result);
    if (mom)
        text += mom_part(result, *mom, settings);
    if (result.fcc_nd || result.fcc_da) {
        text += "FCC 47 CFR 1.30002 screening\n";
        text += screening_line("Non-directional", result.fcc_nd);
        text += screening_line("Directional", result.fcc_da);
        text += screening_meaning;
    }
    return text;
}

// The top-level keys are the same on every call, with null where no value exists, so a reader can
// rely on finding them. Distances in other units are derived from the one in km, and the field at
// 1 mi from the one at 1 km.
std::string estimate_json(const structure_result& r, const structure_mom* mom, const mom_settings& settings)
{
    nlohmann::ordered_json json = {
        {output_name::schema_version_key, output_name::schema_version},
        {output_name::field_1km, value_or_null(r.field_1km)},
        {output_name::field_1mi, value_or_null(scaled(r.field_1km, field_mile_from_km))},
        {output_name::direction_deg, value_or_null(r.direction)},
        {output_name::direction_from, direction_from(r)},
        {output_name::station_lat, value_or_null(r.station_lat)},
        {output_name::station_lon, value_or_null(r.station_lon)},
        {output_name::station_position_from,
            r.station_lat ? nlohmann::ordered_json(r.station_position_from) : nullptr},
        {output_name::lat, value_or_null(r.lat)},
        {output_name::lon, value_or_null(r.lon)},
        {output_name::position_from, r.lat ? nlohmann::ordered_json(r.position_from) : nullptr},
        {output_name::freq_mhz, value_or_null(r.freq)},
        {output_name::freq_khz, value_or_null(scaled(r.freq, khz_from_mhz))},
        {output_name::wavelength_m, value_or_null(r.wavelength_m)},
        {output_name::height_wl, value_or_null(r.height_wl)},
        {output_name::height_ft, value_or_null(r.height_ft)},
        {output_name::height_m, value_or_null(r.height_m)},
        {output_name::height_deg, value_or_null(r.height_deg)},
        {output_name::distance_km, value_or_null(r.dist_km)},
        {output_name::distance_from, distance_from(r)},
        {output_name::distance_mi, value_or_null(scaled(r.dist_km, miles_from_km))},
        {output_name::distance_ft, value_or_null(scaled(r.dist_km, ft_from_km))},
        {output_name::distance_m, value_or_null(scaled(r.dist_km, m_from_km))},
        {output_name::efficiency, value_or_null(r.effect)},
        {output_name::chart_field, value_or_null(r.chart_field)},
        {output_name::re_rad_1mi, value_or_null(r.re_rad_1mi)},
        {output_name::re_rad_1km, value_or_null(r.re_rad_1km)},
        {output_name::ripple_db, value_or_null(r.ripple_db)},
        {output_name::ripple_unbounded, r.ripple_db && std::isinf(*r.ripple_db)},
        {output_name::ripple_limit_nd_db, non_directional_ripple_limit_db},
        {output_name::fcc_nd, screening_json(r.fcc_nd)},
        {output_name::fcc_da, screening_json(r.fcc_da)},
        {output_name::mom, mom ? mom_json(r, *mom, settings) : nullptr},
        {output_name::errors, r.errors},
        {output_name::notes,
            nlohmann::ordered_json::array({one_line(screening_meaning), one_line(ripple_meaning)})},
    };
    // A byte that is not UTF-8 (a directory's name, a child's message) becomes U+FFFD: JSON
    // holds nothing else, and the dump would throw.
    return json.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}
