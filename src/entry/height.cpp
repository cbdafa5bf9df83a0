#include "entry/entry.h"

#include "console/console.h"
#include "entry/unit_select.h"
#include "entry/value_entry.h"
#include "platform/screen.h"
#include "platform/teletype.h"
#include "station/station_data.h"
#include "station/unit_tables.h"

#include <cmath>
#include <cstdio>

namespace {

const char height_menu[] = "SELECT:  <W>l, <F>t, <M>, or <D>eg  < >\b\b";

const unit_choice<height_unit> height_choices[] = {
    {.unit = &height_in_wl, .prompt = "ENTER Structure Height in wavelengths:"},
    {.unit = &height_in_ft, .prompt = "ENTER Structure Height in feet:"},
    {.unit = &height_in_m, .prompt = "ENTER Structure Height in meters:"},
    {.unit = &height_in_deg, .prompt = "ENTER Structure Height in degrees:"},
};

// Only the degrees are a magnitude; a negative height in another unit is refused.
double typed_magnitude(const height_unit* unit, double typed)
{
    return unit == &height_in_deg ? std::fabs(typed) : typed;
}

// The typed height in its own unit, kept even when refused: calc_wl derives all three
// anew only from an accepted height.
void store_typed_height(const height_unit* unit, double typed)
{
    if (unit == &height_in_ft) {
        station::ant_ft = typed;
        station::ant_m = m_from_ft(typed);
    } else if (unit == &height_in_m) {
        station::ant_m = typed;
    } else if (unit == &height_in_deg) {
        station::ant_deg = typed;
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
    const height_unit* unit = select_unit<height_unit>(height_menu, height_choices);
    if (!unit || !read_unit_value(&typed))
        return;
    typed = typed_magnitude(unit, typed);
    store_typed_height(unit, typed);
    store_or_refuse(&station::ant_wl, unit->wl_from(typed, station::freq), ant_wl_range,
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
