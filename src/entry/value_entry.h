// The steps every typed value of the antenna and structure sub-menus shares.
#pragma once

#include "form/form_cell.h"
#include "station/units.h"

// Each entry's own buffer: far more than the 10 characters a value may have.
constexpr int inputs_size = 130;
constexpr int value_limit = 10;

// One blank after the prompt, then a line of up to 10 characters into `inputs`.
void read_value_line(char* inputs);
// False for an empty line, one ended with Escape, or one typed with a leading blank.
bool value_entered(const char* inputs);
// A notice from column 1 of the command line, in attribute 7, left there for 3000 ms.
void show_notice(const char* notice);

// The value after a unit was chosen: false, after the bell, when nothing was entered.
// Keys typed after the unit key are kept: they begin the value.
bool read_unit_value(double* typed);
// Stores `value` when it is in range; otherwise the bell, 0 and the range notice.
void store_or_refuse(double* variable, double value, value_range range, const char* notice);

// A value typed at its own prompt, with no unit to choose, and where it shows.
struct value_entry {
    const char* prompt;
    double* value;
    value_range range;
    form::cell shown;   // blanked to its width when refused
    const char* format; // printf format of the value, when accepted
    const char* notice; // nullptr: refused with the bell alone
};

// Prompts for the value, then stores and shows it, or refuses it and sets it to 0.
void run_value_entry(const value_entry& entry);
