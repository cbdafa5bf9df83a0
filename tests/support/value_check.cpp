/*
 * Compares the station's values with their ranges, with one another and with the cells that show
 * them on the screen. value_check_data judges the values alone, and value_check_cells formats each
 * one afresh and looks for that text at its cell. A value of zero stands for one not entered, and
 * its cell is expected to be blank. Faults go to the function stored by value_check_start, which
 * must therefore run before the other two.
 */
#include "support/value_check.h"

#include "form/cells.h"
#include "station/station_data.h"
#include "support/reference_model.h"
#include "support/screen_dump.h"

#include <cmath>
#include <cstdio>

namespace {

using station::ant_deg;
using station::ant_e_fld;
using station::ant_ft;
using station::ant_m;
using station::ant_wl;
using station::direction;
using station::dist;
using station::effect;
using station::freq;

// Besides the reporter, this holds the four heights as last seen, so that a change in any of them
// can be noticed.
struct value_watch {
    void (*report)(const std::string&) = nullptr;
    double wl = 0.0, ft = 0.0, m = 0.0, deg = 0.0;
    // The frequency while the height was last entered, which its feet and metres follow.
    double height_freq = 0.0;
};

value_watch watch;

// Zero passes whatever the limits. A NaN is reported, since it differs from zero and fails both
// comparisons.
void check_range(const char* name, double value, double low, double high)
{
    if (value != 0.0 && !(value >= low && value <= high))
        watch.report(std::string(name) + " is neither 0 nor in its range: " + std::to_string(value));
}

// The tolerance is relative, one part in 10^9, so an `expected` of zero demands an exact match.
bool near(double value, double expected)
{
    return std::fabs(value - expected) <= 1e-9 * std::fabs(expected);
}

// Takes a change in any of the four heights as an entry and keeps the frequency of that moment. A
// later change of frequency alone leaves the feet and metres as they were, so checking them
// against the current frequency would report a false fault.
void note_height_entry()
{
    if (ant_wl == watch.wl && ant_ft == watch.ft && ant_m == watch.m && ant_deg == watch.deg)
        return;
    watch.wl = ant_wl;
    watch.ft = ant_ft;
    watch.m = ant_m;
    watch.deg = ant_deg;
    watch.height_freq = freq;
}

void check_derived_heights()
{
    for (double derived : {ant_ft, ant_m, ant_deg})
        if (std::isnan(derived))
            watch.report("a derived height is NaN");
    // They keep what a refused entry typed, and mean something only while there is a height.
    if (ant_wl == 0.0)
        return;
    // At 0.25 wavelength and a frequency of 1.0 this gives 74.925 m, about 245.81 ft and 90
    // degrees. The constants decide the result to within the tolerance of near, so rounder or more
    // exact ones would bring false reports.
    double m = ant_wl * 299700.0 / (1000.0 * watch.height_freq);
    if (!near(ant_m, m) || !near(ant_ft, m / 0.30481) || !near(ant_deg, 360.0 * ant_wl))
        watch.report("the derived heights are not those of " + std::to_string(ant_wl) + " wavelength");
}

std::string formatted(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string formatted_pair(double first, double second)
{
    // Fills 13 columns for the distances in range: 1.609344 km is one mile, shown as " 1.00/5280.0
    // " with a blank at each end.
    char text[64];
    std::snprintf(text, sizeof text, "%5.2f/%-7.1f", first, second);
    return text;
}

// `shown` is `expected`, or the value is zero and the cell blank.
void check_cell(const char* name, const form::cell& cell, const std::string& expected)
{
    // Reads as many columns as `expected` has, not the cell's own width, so blanks that must be
    // there have to be part of `expected`.
    std::string shown = text_at(cell.col, cell.row, static_cast<int>(expected.size()));
    if (shown != expected)
        watch.report(std::string(name) + " shows \"" + shown + "\" where \"" + expected + "\" belongs");
}

// What a cell of `width` shows: `text` while its value is there, else blanks.
std::string shown_or_blank(double value, const std::string& text, std::size_t width)
{
    return value == 0.0 ? std::string(width, ' ') : text;
}

// A result of many steps may round its last digit either way between two computations.
void check_estimate_cell(const char* name, const form::cell& cell, double value)
{
    std::string shown = text_at(cell.col, cell.row, cell.width);
    // Matters when a value lies almost on a rounding boundary: a difference in its last bits can
    // then change the second decimal, and either text is accepted.
    for (double nudge : {0.0, -1e-12, 1e-12})
        if (shown == formatted("%9.2f ", value * (1.0 + nudge)))
            return;
    watch.report(
        std::string(name) + " shows \"" + shown + "\" where \"" + formatted("%9.2f ", value) + "\" belongs");
}

void check_estimate()
{
    // The estimate needs all five values. While one is missing both cells must be blank, and the
    // reference model is not called.
    if (ant_e_fld == 0.0 || freq == 0.0 || ant_wl == 0.0 || dist == 0.0 || effect == 0.0) {
        check_cell("the estimate at 1 mile", form::re_rad_mile, std::string(10, ' '));
        check_cell("the estimate at 1 km", form::re_rad_km, std::string(10, ' '));
        return;
    }
    double re_rad = reference_re_rad(ant_e_fld, freq, ant_wl, dist, effect);
    // The result is the field at 1 km; dividing by the kilometres in a mile gives the weaker field
    // at 1 mile.
    check_estimate_cell("the estimate at 1 mile", form::re_rad_mile, re_rad / 1.609344);
    check_estimate_cell("the estimate at 1 km", form::re_rad_km, re_rad);
}

void check_heights()
{
    check_cell(
        "the height in wavelengths", form::height_wl, shown_or_blank(ant_wl, formatted("%6.3f", ant_wl), 6));
    // A height of 1000 ft or more takes one column past its cell; nothing else may stay there.
    std::string feet = shown_or_blank(ant_wl, formatted("%6.2f", ant_ft), 6);
    // 245.81 has six characters and gets a blank after it, which catches a digit left over from a
    // longer height. 1000.00 already fills all seven.
    check_cell("the height in feet", form::height_ft_value, feet.size() == 6 ? feet + " " : feet);
    check_cell("the height in metres", form::height_m, shown_or_blank(ant_wl, formatted("%6.2f", ant_m), 6));
    check_cell(
        "the height in degrees", form::height_deg, shown_or_blank(ant_wl, formatted("%6.2f", ant_deg), 6));
}

} // namespace

void value_check_start(void (*report)(const std::string& what))
{
    // Clears the remembered heights, so that the first height that is not zero counts as an entry
    // and sets its frequency.
    watch = value_watch{};
    watch.report = report;
}

void value_check_data()
{
    check_range("ant_e_fld", ant_e_fld, 1.0, 10000.0);
    check_range("direction", direction, 0.0, 360.0);
    check_range("freq", freq, 0.54, 1.7);
    check_range("ant_wl", ant_wl, 0.05, 0.625);
    check_range("dist", dist, 0.03, 16.09343998);
    check_range("effect", effect, 0.1, 0.9999);
    // Has to come before check_derived_heights, which divides by the frequency recorded here.
    note_height_entry();
    check_derived_heights();
}

void value_check_cells()
{
    check_cell("the field at 1 mile", form::field_mile,
        shown_or_blank(ant_e_fld, formatted("%10.2f", ant_e_fld / 1.609344), 10));
    check_cell(
        "the field at 1 km", form::field_km, shown_or_blank(ant_e_fld, formatted("%10.2f", ant_e_fld), 10));
    // Zero is also a direction typed as such.
    std::string direction_shown = text_at(form::direction.col, form::direction.row, form::direction.width);
    // With a direction of zero, both "0.0" and a blank cell are right: the first skips the check
    // and the second is what check_cell then expects.
    if (direction != 0.0 || direction_shown != "    0.0  ")
        check_cell("the direction", form::direction,
            "  " + shown_or_blank(direction, formatted("%5.1f", direction), 5) + "  ");
    check_cell("the frequency", form::freq, "  " + shown_or_blank(freq, formatted("%5.3f", freq), 5) + "  ");
    check_estimate();
    check_heights();
    // The second figure of each pair is the same distance in the smaller unit, 5280 feet to the
    // mile or 1000 metres to the kilometre.
    double miles = dist / 1.609344;
    check_cell("the distance in miles", form::dist_miles,
        shown_or_blank(dist, formatted_pair(miles, miles * 5280.0), 13));
    check_cell(
        "the distance in km", form::dist_km, shown_or_blank(dist, formatted_pair(dist, dist * 1000.0), 13));
    // The two blanks are part of the comparison, so nothing may be left behind the number.
    check_cell("the efficiency", form::effect, shown_or_blank(effect, formatted("%6.3f", effect), 6) + "  ");
}
