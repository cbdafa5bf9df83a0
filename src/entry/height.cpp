#include "entry/entry.h"

#include "console/console.h"
#include "entry/unit_select.h"
#include "entry/value_entry.h"
#include "platform/screen.h"
#include "platform/teletype.h"
#include "station/station_data.h"

#include <cmath>
#include <cstdio>
#include <iterator>

namespace {

const char height_menu[] = "SELECT:  <W>l, <F>t, <M>, or <D>eg  < >\b\b";

enum height_unit { wavelengths, feet, metres, degrees };
// In the order of height_unit.
const unit_choice height_units[] = {
    {"Ww", "ENTER Structure Height in wavelengths:"},
    {"Ff", "ENTER Structure Height in feet:"},
    {"Mm", "ENTER Structure Height in meters:"},
    {"Dd", "ENTER Structure Height in degrees:"},
};

// The height in wavelengths; feet and metres go through the wavelength at `freq`.
double typed_wl(int lgth, double typed, double freq)
{
    switch (lgth) {
    case feet: return wl_from_m(m_from_ft(typed), freq);
    case metres: return wl_from_m(typed, freq);
    case degrees:
        // Only the degrees are a magnitude; a negative height in another unit is refused.
        return wl_from_deg(std::fabs(typed));
    default: return typed;
    }
}

// The typed height in its own unit, kept even when refused: calc_wl derives all three
// anew only from an accepted height.
void store_typed_height(int lgth, double typed)
{
    switch (lgth) {
    case feet:
        station::ant_ft = typed;
        station::ant_m = m_from_ft(typed);
        break;
    case metres: station::ant_m = typed; break;
    case degrees: station::ant_deg = std::fabs(typed); break;
    }
}

} // namespace

// Feet and metres need the frequency; it is asked for first whatever the unit.
void structure_hght()
{
    if (station::freq == 0.0) {
        beep();
        show_notice("!!! FREQUENCY MUST BE ENTERED FIRST !!!");
        return;
    }
    double typed;
    int lgth = select_unit(height_menu, height_units, std::size(height_units));
    if (lgth < 0 || !read_unit_value(&typed))
        return;
    store_typed_height(lgth, typed);
    store_or_refuse(&station::ant_wl, typed_wl(lgth, typed, station::freq), ant_wl_range,
        "!!! Figure 8 REQUIRES a WAVELENGTH BETWEEN 0.05 AND 0.625 !!!");
    calc_wl();
}

void calc_wl()
{
    if (station::ant_wl == 0.0) {
        for (const form::cell& cell :
            {form::height_wl, form::height_ft_value, form::height_m, form::height_deg})
            blank_cell(cell);
        return;
    }
    station::ant_m = m_from_wl(station::ant_wl, station::freq);
    station::ant_ft = ft_from_m(station::ant_m);
    station::ant_deg = deg_from_wl(station::ant_wl);
    screen_goto(form::height_wl.col, form::height_wl.row);
    stream_printf("%6.3f", station::ant_wl);
    // Padded to the seventh column, so that a shorter value clears what a longer one left there.
    char feet_text[16];
    std::snprintf(feet_text, sizeof feet_text, "%6.2f", station::ant_ft);
    screen_goto(form::height_ft_value.col, form::height_ft_value.row);
    stream_printf("%-*s", form::height_ft_value.width, feet_text);
    screen_goto(form::height_m.col, form::height_m.row);
    stream_printf("%6.2f", station::ant_m);
    screen_goto(form::height_deg.col, form::height_deg.row);
    stream_printf("%6.2f", station::ant_deg);
}
