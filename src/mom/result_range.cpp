/*
 * Screens a cross-check's numbers: first the fields against their bounds, then the other values
 * for being finite, and last the detuning reactance, which has a rule of its own. The first number
 * that fails gives the returned text, so the order of the tables decides which cause is told.
 */
#include "mom/result_range.h"

#include <cmath>
#include <cstdio>

namespace {

std::string number_text(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// An infinite tuning reactance, for example, reads "the model gives a tuning reactance of inf ohm,
// which cannot be".
std::string untold(const std::string& what, double value, const std::string& unit)
{
    return "the model gives " + what + " of " + number_text(value) + unit +
        ", which cannot be: nec2c's output holds numbers that mean nothing";
}

} // namespace

std::string mom_result_out_of_range(const mom_result& r)
{
    const struct {
        const char* what;
        double mv_1km, least;
    } fields[] = {
        {"a grounded field", r.grounded.at_1km, mom_least_field_1km},
        {"an insulated field", r.insulated.at_1km, mom_least_field_1km},
        {"a tuned field", r.tuned.at_1km, mom_least_field_1km},
        {"a detuned field", r.detuned.at_1km, 0.0},
    };
    // Written as a negated range so that a NaN, for which both comparisons are false, is refused
    // along with infinities. A field of 0 passes for the detuned row, whose least is 0, and fails
    // for the others.
    for (const auto& field : fields)
        if (!(field.mv_1km >= field.least && field.mv_1km <= mom_most_field_1km))
            return untold(field.what, field.mv_1km, " mV/m at 1 km");
    // Sign and size are free here; a reactance may well be negative.
    const struct {
        const char* what;
        double value;
        const char* unit;
    } finite[] = {
        {"a textbook/grounded ratio", r.grounded.textbook_ratio, ""},
        {"a textbook/insulated ratio", r.insulated.textbook_ratio, ""},
        {"a textbook/tuned ratio", r.tuned.textbook_ratio, ""},
        {"an input resistance", r.input_impedance.real(), " ohm"},
        {"an input reactance", r.input_impedance.imag(), " ohm"},
        {"a tuning reactance", r.tuned_reactance_ohms, " ohm"},
        {"a detuning inductance", r.detuned.inductance_uh, " uH"},
        {"a detuning capacitance", r.detuned.capacitance_pf, " pF"},
    };
    for (const auto& number : finite)
        if (!std::isfinite(number.value))
            return untold(number.what, number.value, number.unit);
    // An open base detunes with an infinite reactance; no number is no reactance at all.
    if (std::isnan(r.detuned.reactance_ohms))
        return untold("a detuning reactance", r.detuned.reactance_ohms, " ohm");
    return "";
}
