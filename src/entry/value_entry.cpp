/*
 * Reads typed numbers, tests them against a range and stores them, or stores 0 and tells the user
 * why. run_value_entry does all of this for a value with a single unit. Where a unit is chosen
 * first, read_unit_value and store_or_refuse do it in two steps, so that the caller can convert
 * the number in between.
 */
#include "entry/value_entry.h"

#include "console/console.h"
#include "platform/delay.h"
#include "platform/screen.h"
#include "platform/teletype.h"
#include "station/number.h"

namespace {
constexpr int notice_ms = 3000;
} // namespace

void read_value_line(char* inputs)
{
    stream_put(' ');
    get_kybrd(inputs, value_limit);
}

bool value_entered(const char* inputs)
{
    return inputs[0] != ' ';
}

void show_notice(const char* notice)
{
    clr_cmd_line();
    stream_write(notice);
    delay_ms(notice_ms);
}

// On false `typed` is not written, so the caller must not use it.
bool read_unit_value(double* typed)
{
    char inputs[inputs_size];
    read_value_line(inputs);
    if (!value_entered(inputs)) {
        beep();
        return false;
    }
    *typed = read_number(inputs);
    return true;
}

void store_or_refuse(double* variable, double value, value_range range, const char* notice)
{
    *variable = value;
    if (in_range(value, range))
        return;
    // The variable is already 0 while the notice holds the program up.
    beep();
    *variable = 0.0;
    show_notice(notice);
}

void run_value_entry(const value_entry& entry)
{
    char inputs[inputs_size];
    clr_cmd_line();
    clr_kybrd();
    rev_printf(entry.prompt);
    read_value_line(inputs);
    *entry.value = read_number(inputs);
    if (value_entered(inputs) && in_range(*entry.value, entry.range)) {
        screen_goto(entry.shown.col, entry.shown.row);
        stream_printf(entry.format, *entry.value);
    } else {
        beep();
        *entry.value = 0.0;
        blank_cell(entry.shown);
        if (entry.notice)
            show_notice(entry.notice);
    }
}
