// How a PC text attribute looks on a terminal, in terms any terminal library can draw.
#pragma once

struct cell_look {
    int fg; // ANSI colour number, 0-15 (8-15 bright)
    int bg; // ANSI colour number, 0-7
    bool bold;
    bool blink;
    bool underline;
    bool reverse;
    bool invisible;
};

// A colour terminal. `sixteen_colours`: bright foregrounds by colours 8-15, else by bold.
// `can_blink`: bit 7 blinks, else it underlines so that it still shows.
cell_look colour_look(unsigned char attr, bool sixteen_colours, bool can_blink);

// A terminal without colours, drawn as the monochrome display adapter drew:
// 112 reverse, 1 underline, black on black invisible, bit 3 bold, bit 7 blink.
cell_look mono_look(unsigned char attr, bool can_blink);
