/*
 * Runs the structure sub-menu and two of its entries, the location and the efficiency.
 * structure_data shows the menu, reads one key and runs the chosen entry with its label blinking,
 * then starts over until Enter, Escape or Q. The location goes straight from the keyboard to its
 * cell, while the efficiency goes through run_value_entry and is stored.
 */
#include "entry/entry.h"

#include "console/console.h"
#include "entry/value_entry.h"
#include "form/form_cell.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "platform/teletype.h"
#include "station/station_data.h"

namespace {

const char structure_menu[] =
    "SELECT:  Vertical Structure <L>oc, <H>ght, <D>ist, <E>fficiency or <Enter>  < >\b\b";

} // namespace

// The location is held nowhere but on the screen; column 78 of its cell is never written.
void structure_loc()
{
    char inputs[inputs_size];
    clr_cmd_line();
    clr_kybrd();
    rev_printf("ENTER Location/Description:");
    stream_put(' ');
    // The limit is the width of the cell, not the size of the buffer.
    get_kybrd(inputs, form::location_value.width);
    screen_goto(form::location_value.col, form::location_value.row);
    stream_write(inputs);
}

void structure_eff()
{
    run_value_entry({
        .prompt = "ENTER Estimated Efficiency <0.1 to 1.0>:",
        .value = &station::effect,
        .range = effect_range,
        .shown = form::effect_value,
        .format = "%6.3f",
        .notice = nullptr,
    });
}

void structure_data()
{
    for (;;) {
        clr_cmd_line();
        clr_kybrd();
        // The menu is drawn anew on each turn, because the entries write on the same command line.
        rev_printf(structure_menu);
        switch (static_cast<signed char>(key_read_echo())) {
        case 'L':
        case 'l': blinking(form::location_key, structure_loc); break;
        case 'H':
        case 'h': blinking(form::height_key, structure_hght); break;
        case 'D':
        case 'd': blinking(form::dist_key, structure_dist); break;
        case 'E':
        case 'e': blinking(form::effect_blink, structure_eff); break;
        case 13:
        case 27:
        case 'Q':
        case 'q': return;
        default: beep(); break;
        }
    }
}
