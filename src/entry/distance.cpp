/*
 * Asks for the distance to the structure in one of four units and keeps it in kilometres, from
 * which the other units are worked out for the screen. structure_dist stores the value first and
 * then calls calc_dist, so a refused distance, stored as 0, blanks both cells.
 */
#include "entry/entry.h"

#include "console/console.h"
#include "entry/unit_select.h"
#include "entry/value_entry.h"
#include "platform/screen.h"
#include "platform/teletype.h"
#include "station/station_data.h"
#include "station/unit_tables.h"

namespace {

const char distance_menu[] = "SELECT:  Distance in m<i>, <F>t, <k>m, <M>?  < >\b\b";

const unit_choice<distance_unit> distance_choices[] = {
    {.unit = &distance_in_miles, .prompt = "ENTER Distance to Structure in miles:"},
    {.unit = &distance_in_ft, .prompt = "ENTER Distance to Structure in feet:"},
    {.unit = &distance_in_km, .prompt = "ENTER Distance to Structure in kilometers:"},
    {.unit = &distance_in_m, .prompt = "ENTER Distance to Structure in meters:"},
};

} // namespace

void structure_dist()
{
    double typed;
    const distance_unit* unit = select_unit<distance_unit>(distance_menu, distance_choices);
    // Leaving without a unit or a value keeps the old distance.
    if (!unit || !read_unit_value(&typed))
        return;
    // The range is tested in kilometres: 500 typed as metres is tested as 0.5.
    store_or_refuse(
        &station::dist, unit->km_from(typed), dist_range, "!!! DISTANCE range is 30 m to 16.0934 km !!!");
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
    // Left-aligned in seven places, 500.0 gets two trailing blanks, which clear the end of a
    // longer number.
    stream_printf("%5.2f/%-7.1f", station::dist, m_from_km(station::dist));
}
