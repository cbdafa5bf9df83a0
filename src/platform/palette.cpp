/*
 * Takes a PC attribute byte apart into a cell_look: bits 0-2 are the foreground, bits 4-6 the
 * background, bit 3 brightness and bit 7 blink. Both entry points start from a zeroed look and
 * share the step for bit 7.
 */
#include "platform/palette.h"

namespace {

// PC colour order is black, blue, green, cyan, red, magenta, brown, grey; ANSI's is
// black, red, green, yellow, blue, magenta, cyan, white.
constexpr int ansi_of_pc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

constexpr unsigned char blink_bit = 0x80;
constexpr unsigned char bright_bit = 0x08;

void mark_blink(cell_look& look, unsigned char attr, bool can_blink)
{
    if (!(attr & blink_bit))
        return;
    if (can_blink)
        look.blink = true;
    else
        look.underline = true;
}

} // namespace

cell_look colour_look(unsigned char attr, bool sixteen_colours, bool can_blink)
{
    cell_look look{};
    bool bright = attr & bright_bit;
    // Attribute 0x1E has foreground 6, ANSI 3: with sixteen colours it becomes 11, otherwise it
    // stays 3 and bold is set.
    look.fg = ansi_of_pc[attr & 7] + (bright && sixteen_colours ? 8 : 0);
    look.bg = ansi_of_pc[(attr >> 4) & 7];
    look.bold = bright && !sixteen_colours;
    mark_blink(look, attr, can_blink);
    return look;
}

cell_look mono_look(unsigned char attr, bool can_blink)
{
    cell_look look{};
    look.fg = 7;
    look.bg = 0;
    int fg = attr & 7;
    int bg = (attr >> 4) & 7;
    if (fg == 0 && bg == 7)
        look.reverse = true;
    else if (fg == 0 && bg == 0)
        look.invisible = true;
    else if (fg == 1 && bg == 0)
        look.underline = true;
    look.bold = attr & bright_bit;
    mark_blink(look, attr, can_blink);
    return look;
}
