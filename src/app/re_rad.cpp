#include "app/re_rad.h"

#include "app/station_data.h"
#include "console/console.h"
#include "entry/units.h"
#include "model/estimate.h"
#include "platform/screen.h"
#include "platform/teletype.h"

namespace {
// The whole ten-cell run of either estimate cell.
const char estimate_blanks[] = "          ";
} // namespace

double figure_8(double ant_wl)
{
    clr_cmd_line();
    stream_write("READING EFFECTIVE FIELD FROM FCC CHART 73.190 Figure 8, Curve A. . .");
    return chart_field(ant_wl);
}

// Without all five inputs the cells are blanked, so an estimate never stands beside data it did not come from.
void calc_re_rad()
{
    if (ant_e_fld == 0.0 || freq == 0.0 || ant_wl == 0.0 || dist == 0.0 || effect == 0.0) {
        screen_goto(56, 14);
        stream_write(estimate_blanks);
        screen_goto(69, 14);
        stream_write(estimate_blanks);
        return;
    }
    re_rad_working working = re_rad_estimate({ant_e_fld, freq, ant_wl, dist, effect}, figure_8);
    screen_goto(56, 14);
    stream_printf("%9.2f", field_mile_from_km(working.re_rad));
    screen_goto(69, 14);
    stream_printf("%9.2f", working.re_rad);
}
