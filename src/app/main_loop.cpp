/*
 * Runs the interactive program as two nested loops. The outer one zeroes the station data and
 * redraws the whole screen; the inner one recomputes the estimate, shows the menu and acts on one
 * key at a time. The inner loop ends only with a confirmed restart, which makes the outer one go
 * round again, or a confirmed quit, which ends it.
 */
#include "app/main_loop.h"

#include "app/re_rad.h"
#include "console/console.h"
#include "entry/entry.h"
#include "form/form.h"
#include "form/form_cell.h"
#include "info/info_txt.h"
#include "platform/delay.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "station/station_data.h"

namespace {

constexpr unsigned char normal_attr = 7;
constexpr int identification_ms = 3000;

// The two backspaces put the cursor back on the blank between < and >, where the key is echoed.
const char main_menu[] =
    "SELECT: <A>ntenna or <S>tructure Data Save_<D>ata <?/I>nfo <R>st or <Q>uit  < >\b\b";
const char restart_question[] = "DO YOU REALLY WANT TO RESTART?  <Y>es or <N>o? < >\b\b";
const char quit_question[] = "DO YOU REALLY WANT TO QUIT <Y>es or <N>o? < >\b\b";
const char identification[] = "KELMOVIX 1.0 (C) Copyright 1992 by KELMOVIX  Edit DATE: 11/22/92";

enum class loop_exit { restart, quit };

// Any key but Y or y counts as no.
bool confirmed(const char* question)
{
    clr_cmd_line();
    beep();
    rev_printf(question);
    unsigned char answer = key_read_echo();
    return answer == 'Y' || answer == 'y';
}

void show_identification()
{
    clr_cmd_line();
    beep();
    rev_printf(identification);
    delay_ms(identification_ms);
}

loop_exit command_loop()
{
    for (;;) {
        clr_cmd_line();
        clr_kybrd();
        beep();
        // Recomputed on every pass, so that an edit made by the previous key shows in the estimate
        // before the menu returns.
        calc_re_rad();
        clr_cmd_line();
        rev_printf(main_menu);
        // As a signed char, a code above 127 turns negative (200 becomes -56), matches no case and
        // only beeps.
        signed char key = static_cast<signed char>(key_read_echo());
        switch (key) {
        case 'A':
        case 'a': blinking(form::antenna_key, ant_data); break;
        case 'S':
        case 's': blinking(form::structure_key, structure_data); break;
        case 'D':
        case 'd': save_scrn_to_disk(); break;
        case 'R':
        case 'r':
            if (confirmed(restart_question))
                return loop_exit::restart;
            break;
        case 'Q':
        case 'q':
        // Enter (13) and Escape (27) ask the same question as Q.
        case 13:
        case 27:
            if (confirmed(quit_question)) {
                screen_set_attr(normal_attr);
                screen_clear();
                return loop_exit::quit;
            }
            break;
        case 'V':
        case 'v': show_identification(); break;
        case '?':
        case '/':
        case 'I':
        case 'i':
            // The information text takes over the screen, so the form is pushed before it and
            // popped after it.
            push_scrn();
            info_txt();
            pop_scrn();
            break;
        default: beep(); break;
        }
    }
}

} // namespace

void kelmovix_main()
{
    do {
        station::zero_station_data();
        screen_set_attr(normal_attr);
        beep();
        screen_clear();
        draw_calc_screen();
    } while (command_loop() == loop_exit::restart);
}
