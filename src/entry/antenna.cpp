/*
 * Runs the antenna sub-menu and its direction and frequency entries. ant_data shows the menu,
 * reads one key and runs the chosen entry with its label blinking, then starts over until Enter,
 * Escape or Q. The two entries here only describe their value; run_value_entry does the work.
 */
#include "entry/entry.h"

#include "console/console.h"
#include "entry/value_entry.h"
#include "form/form_cell.h"
#include "platform/keyboard.h"
#include "station/station_data.h"

namespace {

// The two backspaces put the cursor on the blank between the brackets, where the key is echoed.
const char antenna_menu[] =
    "SELECT:  Antenna System <E>ffective Field, <D>irection, <F>req, or <Enter>  < >\b\b";

} // namespace

void ant_direction()
{
    run_value_entry({
        .prompt = "ENTER Direction <Azimuth Degrees>:",
        .value = &station::direction,
        .range = direction_range,
        .shown = form::direction_value,
        .format = "%5.1f",
        .notice = "!!! DIRECTION range is 0 to 360 degrees !!!",
    });
}

void ant_freq()
{
    run_value_entry({
        .prompt = "ENTER FREQ <0.54 to 1.70 mHz> :",
        .value = &station::freq,
        .range = freq_range,
        .shown = form::freq_value,
        .format = "%5.3f",
        .notice = "!!! FREQUENCY range is 0.54 to 1.70 mHz !!!",
    });
}

void ant_data()
{
    for (;;) {
        clr_cmd_line();
        clr_kybrd();
        rev_printf(antenna_menu);
        // 13 is Enter and 27 is Escape.
        switch (static_cast<signed char>(key_read_echo())) {
        case 'E':
        case 'e': ant_eff_fld(); break;
        case 'D':
        case 'd': blinking(form::direction_blink, ant_direction); break;
        case 'F':
        case 'f': blinking(form::freq_blink, ant_freq); break;
        case 13:
        case 27:
        case 'Q':
        case 'q': return;
        default: beep(); break;
        }
    }
}
