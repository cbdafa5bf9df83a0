/*
 * Carries the estimate from the station data to the screen. calc_re_rad hands the five inputs to
 * re_rad_estimate together with figure_8, which the model uses to look up the chart.
 */
#include "app/re_rad.h"

#include "console/console.h"
#include "form/form_cell.h"
#include "model/estimate.h"
#include "platform/screen.h"
#include "platform/teletype.h"
#include "station/station_data.h"
#include "station/units.h"

double figure_8(double ant_wl)
{
    clr_cmd_line();
    stream_write("READING EFFECTIVE FIELD FROM FCC CHART 73.190 Figure 8, Curve A. . .");
    return chart_field(ant_wl);
}

// Without all five inputs the cells are blanked, so an estimate never stands beside data it did not come
// from.
void calc_re_rad()
{
    // Zero stands for an input not given yet.
    if (station::ant_e_fld == 0.0 || station::freq == 0.0 || station::ant_wl == 0.0 || station::dist == 0.0 ||
        station::effect == 0.0) {
        blank_cell(form::re_rad_mile);
        blank_cell(form::re_rad_km);
        return;
    }
    re_rad_working working = re_rad_estimate(
        {station::ant_e_fld, station::freq, station::ant_wl, station::dist, station::effect}, figure_8);
    screen_goto(form::re_rad_mile.col, form::re_rad_mile.row);
    // The result is per kilometre, so only the mile cell is converted. Both are padded to nine
    // characters, which covers a longer number left from before.
    stream_printf("%9.2f", field_mile_from_km(working.re_rad));
    screen_goto(form::re_rad_km.col, form::re_rad_km.row);
    stream_printf("%9.2f", working.re_rad);
}
