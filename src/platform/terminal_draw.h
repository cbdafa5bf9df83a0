// The emulated screen drawn through curses: PC attributes as colours or monochrome
// attributes, code page 437 as Unicode, the line-drawing set or ASCII, and a notice
// in place of the form while the terminal is smaller than the PC's screen.
#pragma once

// Whether the terminal type has the string capability `capability` ("rmcup").
bool terminal_draw_has_string(const char* capability);
// Learns what the terminal can show; `utf8`: the locale's characters are UTF-8.
void terminal_draw_setup(bool utf8);
// Shows the emulated screen as it is now, or the notice.
void terminal_draw_show();
// Draws everything anew, for a terminal that was resized or written to by others.
void terminal_draw_whole();
// 0 while the form shows; while the notice shows, a number that differs from that
// of any notice shown before.
int terminal_draw_notice_number();
