// The console toolkit every part of the program uses.
#pragma once

// The bell, through stream output: no cell and not the cursor changes.
void beep();
// The bell rings unless the user asked for silence when starting the program.
void set_bell(bool ringing);
// Despite its name, no format: `plain_text` is written as it stands ("%" included)
// through console output in reverse video (112); the attribute is 7 afterwards.
void rev_printf(const char* plain_text);
// Row 25, the command line, becomes 80 blanks in attribute 7; the cursor stays at its column 1.
void clr_cmd_line();
// Throws away every key typed ahead, both bytes of an extended key included.
void clr_kybrd();

// Saves the whole screen, with the text window reset to it, and puts it back.
void push_scrn();
void pop_scrn();

// Give the run of `length` cells from column `x` of row `y` a new attribute, each
// keeping its character: blink bit, intensity bit, reverse video or normal.
void do_blink(int x, int y, int length);
void un_blink(int x, int y, int length);
void do_intens(int x, int y, int length);
void un_intens(int x, int y, int length);
void do_revers(int x, int y, int length);
void un_revers(int x, int y, int length);

// Reads a line of at most `limit` characters with echo, Backspace editing, Enter to
// accept and Escape to discard. `buffer` ends up holding exactly `limit` characters,
// the text kept and blanks after it, and a NUL.
void get_kybrd(char* buffer, int limit);
// The editing of get_kybrd without its blank fill: returns how many characters of
// `buffer` are kept (0 after Escape); what follows them is left as it was.
int read_line(char* buffer, int limit);

// Asks for a file or device name and writes the text of rows 1 to 24 to it.
void save_scrn_to_disk();
