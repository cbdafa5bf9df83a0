#include "entry/entry.h"

#include "app/station_data.h"
#include "console/console.h"
#include "entry/unit_select.h"
#include "entry/value_entry.h"
#include "platform/screen.h"
#include "platform/teletype.h"

#include <cmath>
#include <cstdio>
#include <iterator>

namespace {

const char height_menu[] = "SELECT:  <W>l, <F>t, <M>, or <D>eg  < >\b\b";

enum height_unit { wavelengths, feet, metres, degrees };
// Both in the order of height_unit; the cells are on row 22.
constexpr int height_cols[] = {3, 12, 21, 30};
const unit_choice height_units[] = {
    {"Ww", "ENTER Structure Height in wavelengths:"},
    {"Ff", "ENTER Structure Height in feet:"},
    {"Mm", "ENTER Structure Height in meters:"},
    {"Dd", "ENTER Structure Height in degrees:"},
};

// The height in wavelengths; feet and metres go through the wavelength at `freq`.
double typed_wl(int lgth, double typed)
{
    switch (lgth) {
    case feet:
        ant_ft = typed;
        ant_m = m_from_ft(ant_ft);
        return wl_from_m(ant_m, freq);
    case metres:
        ant_m = typed;
        return wl_from_m(ant_m, freq);
    case degrees:
        // Only the degrees are a magnitude; a negative height in another unit is refused.
        ant_deg = std::fabs(typed);
        return wl_from_deg(ant_deg);
    default:
        return typed;
    }
}

// The feet of a tall structure at a low frequency take seven characters, one past their cell; a
// shorter value or the blanks clear that seventh column too, so no stray digit stays behind.
void show_feet(const char* text)
{
    screen_goto(height_cols[feet], 22);
    stream_printf("%-7s", text);
}

void show_height_blanks()
{
    for (int col : height_cols) {
        if (col == height_cols[feet]) {
            show_feet("");
            continue;
        }
        screen_goto(col, 22);
        stream_write("      ");
    }
}

} // namespace

// Feet and metres need the frequency; it is asked for first whatever the unit.
void structure_hght()
{
    if (freq == 0.0) {
        beep();
        show_notice("!!! FREQUENCY MUST BE ENTERED FIRST !!!");
        return;
    }
    double typed;
    int lgth = select_unit(height_menu, height_units, std::size(height_units));
    if (lgth < 0 || !read_unit_value(&typed))
        return;
    store_or_refuse(&ant_wl, typed_wl(lgth, typed), ant_wl_range,
                    "!!! Figure 8 REQUIRES a WAVELENGTH BETWEEN 0.05 AND 0.625 !!!");
    calc_wl();
}

void calc_wl()
{
    if (ant_wl == 0.0) {
        show_height_blanks();
        return;
    }
    ant_m = m_from_wl(ant_wl, freq);
    ant_ft = ft_from_m(ant_m);
    ant_deg = deg_from_wl(ant_wl);
    screen_goto(height_cols[wavelengths], 22);
    stream_printf("%6.3f", ant_wl);
    char feet_text[16];
    std::snprintf(feet_text, sizeof feet_text, "%6.2f", ant_ft);
    show_feet(feet_text);
    screen_goto(height_cols[metres], 22);
    stream_printf("%6.2f", ant_m);
    screen_goto(height_cols[degrees], 22);
    stream_printf("%6.2f", ant_deg);
}
