#include "entry/entry.h"

#include "station/station_data.h"
#include "console/console.h"
#include "entry/value_entry.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "platform/teletype.h"

namespace {

constexpr int location_limit = 40;

const char structure_menu[] =
    "SELECT:  Vertical Structure <L>oc, <H>ght, <D>ist, <E>fficiency or <Enter>  < >\b\b";

} // namespace

// The location is held nowhere but on the screen; column 78 of its cell is never written.
void structure_loc()
{
    char inputs[inputs_size];
    do_blink(26, 17, 3);
    clr_cmd_line();
    clr_kybrd();
    rev_printf("ENTER Location/Description:");
    stream_put(' ');
    get_kybrd(inputs, location_limit);
    screen_goto(38, 17);
    stream_write(inputs);
    un_blink(26, 17, 3);
}

void structure_eff()
{
    run_value_entry({70, 22, "ENTER Estimated Efficiency <0.1 to 1.0>:", &station::effect, effect_range, 71, 22,
                     "%6.3f", "      ", nullptr});
}

void structure_data()
{
    for (;;) {
        clr_cmd_line();
        clr_kybrd();
        rev_printf(structure_menu);
        switch (static_cast<signed char>(key_read_echo())) {
        case 'L':
        case 'l':
            structure_loc();
            break;
        case 'H':
        case 'h':
            do_blink(20, 19, 3);
            structure_hght();
            un_blink(20, 19, 3);
            break;
        case 'D':
        case 'd':
            do_blink(42, 19, 3);
            structure_dist();
            un_blink(42, 19, 3);
            break;
        case 'E':
        case 'e':
            structure_eff();
            break;
        case 13:
        case 27:
        case 'Q':
        case 'q':
            return;
        default:
            beep();
            break;
        }
    }
}
