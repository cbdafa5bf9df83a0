#include "entry/entry.h"

#include "console/console.h"
#include "entry/unit_select.h"
#include "entry/value_entry.h"
#include "platform/screen.h"
#include "platform/teletype.h"
#include "station/station_data.h"

#include <iterator>

namespace {

const char distance_menu[] = "SELECT:  Distance in m<i>, <F>t, <k>m, <M>?  < >\b\b";

// In the order of distance_unit. Lower-case m is the metre too: the mile is I.
const unit_choice distance_units[] = {
    {"Ii", "ENTER Distance to Structure in miles:"},
    {"Ff", "ENTER Distance to Structure in feet:"},
    {"Kk", "ENTER Distance to Structure in kilometers:"},
    {"Mm", "ENTER Distance to Structure in meters:"},
};

enum distance_unit { mile, foot, kilometre, metre };

double km_from_unit(int unit, double typed)
{
    switch (unit) {
    case mile: return km_from_miles(typed);
    case foot: return km_from_ft(typed);
    case metre: return km_from_m(typed);
    default: return typed;
    }
}

} // namespace

void structure_dist()
{
    double typed;
    int unit = select_unit(distance_menu, distance_units, std::size(distance_units));
    if (unit < 0 || !read_unit_value(&typed))
        return;
    store_or_refuse(&station::dist, km_from_unit(unit, typed), dist_range,
        "!!! DISTANCE range is 30 m to 16.0934 km !!!");
    calc_dist();
}

void calc_dist()
{
    if (station::dist == 0.0) {
        blank_cell(form::dist_miles);
        blank_cell(form::dist_km);
        return;
    }
    double miles = miles_from_km(station::dist);
    screen_goto(form::dist_miles.col, form::dist_miles.row);
    stream_printf("%5.2f/%-7.1f", miles, ft_from_miles(miles));
    screen_goto(form::dist_km.col, form::dist_km.row);
    stream_printf("%5.2f/%-7.1f", station::dist, m_from_km(station::dist));
}
