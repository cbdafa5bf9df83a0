#include "platform/terminal_draw.h"

#include "platform/cp437.h"
#include "platform/palette.h"
#include "platform/screen.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <term.h>

#include <cstdlib>
#include <cstring>

namespace {

// Everything the drawing remembers between shows: the one state of the module.
struct draw_state {
    bool utf8_glyphs = false;
    bool colours = false;
    bool sixteen_colours = false;
    bool can_blink = false;
    bool line_drawing_drawn[128] = {};
    // What curses was last handed, and whether its copy must be drawn anew whole.
    screen_type last_shown;
    bool all_cells_stale = true;
    // The notice of a too small terminal: how many times it began to show, and the
    // number of the time it is showing now, 0 while the form shows.
    int notices_shown = 0;
    int notice_number = 0;
};

draw_state drawing;

// Pair numbers arranged so that grey on black, the normal attribute, is pair 0.
short pair_of(int fg, int bg)
{
    return static_cast<short>((fg ^ 7) * 8 + bg);
}

void setup_colours()
{
    drawing.colours = false;
    const char* no_color = std::getenv("NO_COLOR");
    if ((no_color && *no_color) || !has_colors() || start_color() != OK)
        return;
    drawing.sixteen_colours = COLORS >= 16 && COLOR_PAIRS >= 128;
    if (!drawing.sixteen_colours && (COLORS < 8 || COLOR_PAIRS < 64))
        return;
    drawing.colours = true;
    // Grey on black, the normal attribute, is the terminal's own colours in pair 0:
    // explicit colours there would make curses send them again after every reset.
    use_default_colors();
    int foregrounds = drawing.sixteen_colours ? 16 : 8;
    for (int fg = 0; fg < foregrounds; ++fg)
        for (int bg = 0; bg < 8; ++bg)
            if (pair_of(fg, bg) != 0)
                init_pair(pair_of(fg, bg), static_cast<short>(fg), static_cast<short>(bg));
}

// Which letters of the line-drawing set the terminal draws (its acsc pairs). Curses
// marks its own ASCII fallbacks as line drawing too, so it cannot tell.
void find_line_drawing()
{
    std::memset(drawing.line_drawing_drawn, 0, sizeof drawing.line_drawing_drawn);
    const char* pairs = tigetstr("acsc");
    if (!terminal_draw_has_string("smacs") || pairs == nullptr || pairs == reinterpret_cast<const char*>(-1))
        return;
    for (std::size_t i = 0; pairs[i] && pairs[i + 1]; i += 2)
        drawing.line_drawing_drawn[static_cast<unsigned char>(pairs[i]) & 0x7F] = true;
}

// A glyph through the terminal's line-drawing set where it has one; its ASCII stand-in otherwise.
void choose_narrow_glyph(unsigned char ch, wchar_t& glyph, attr_t& attrs)
{
    unsigned char letter = cp437_line_drawing_letter(ch);
    if (letter != 0 && drawing.line_drawing_drawn[letter]) {
        glyph = static_cast<wchar_t>(NCURSES_ACS(letter) & A_CHARTEXT);
        attrs |= A_ALTCHARSET;
        return;
    }
    glyph = cp437_ascii[ch];
}

void draw_cell(int row, int col, const scrn_char& cell)
{
    cell_look look = drawing.colours ? colour_look(cell.attr, drawing.sixteen_colours, drawing.can_blink)
                                     : mono_look(cell.attr, drawing.can_blink);
    attr_t attrs = A_NORMAL;
    if (look.bold)
        attrs |= A_BOLD;
    if (look.blink)
        attrs |= A_BLINK;
    if (look.underline)
        attrs |= A_UNDERLINE;
    if (look.reverse)
        attrs |= A_REVERSE;
    wchar_t glyph[2] = {L' ', L'\0'};
    if (look.invisible)
        glyph[0] = L' ';
    else if (drawing.utf8_glyphs)
        glyph[0] = static_cast<wchar_t>(cp437_unicode[cell.ch]);
    else
        choose_narrow_glyph(cell.ch, glyph[0], attrs);
    short pair = drawing.colours ? pair_of(look.fg, look.bg) : 0;
    // Black on grey, reverse video, is normal text reversed: 4 bytes where a pair takes 10.
    if (drawing.colours && pair == pair_of(0, 7)) {
        attrs |= A_REVERSE;
        pair = 0;
    }
    cchar_t wide_cell;
    setcchar(&wide_cell, glyph, attrs, pair, nullptr);
    mvwadd_wch(stdscr, row, col, &wide_cell);
}

// The notice, broken between words to the terminal's width.
void show_size_notice()
{
    static const char notice[] = "KELMOVIX needs a terminal of at least 80 columns and 25 rows.";
    werase(stdscr);
    const char* line = notice;
    for (int row = 0; row < LINES && *line; ++row) {
        int length = static_cast<int>(std::strlen(line));
        if (length > COLS) {
            length = COLS;
            for (int cut = COLS; cut > 0; --cut)
                if (line[cut] == ' ') {
                    length = cut;
                    break;
                }
        }
        mvwaddnstr(stdscr, row, 0, line, length);
        line += length;
        while (*line == ' ')
            ++line;
    }
    wrefresh(stdscr);
}

bool too_small()
{
    return LINES < screen_rows || COLS < screen_cols;
}

} // namespace

bool terminal_draw_has_string(const char* capability)
{
    const char* text = tigetstr(capability);
    return text != nullptr && text != reinterpret_cast<const char*>(-1);
}

void terminal_draw_setup(bool utf8)
{
    drawing.utf8_glyphs = utf8;
    setup_colours();
    drawing.can_blink = terminal_draw_has_string("blink");
    find_line_drawing();
    drawing.all_cells_stale = true;
    drawing.notice_number = 0;
}

// Hands curses only the cells that changed since the last show: it would compare
// all 2,000 again, at several times the cost of a key.
void terminal_draw_show()
{
    if (too_small()) {
        if (drawing.notice_number == 0)
            drawing.notice_number = ++drawing.notices_shown;
        show_size_notice();
        drawing.all_cells_stale = true;
        return;
    }
    drawing.notice_number = 0;
    const screen_type& cells = video_page_memory(0);
    for (int row = 0; row < screen_rows; ++row)
        for (int col = 0; col < screen_cols; ++col) {
            const scrn_char& cell = cells[row][col];
            scrn_char& shown = drawing.last_shown[row][col];
            if (drawing.all_cells_stale || cell.ch != shown.ch || cell.attr != shown.attr) {
                draw_cell(row, col, cell);
                shown = cell;
            }
        }
    drawing.all_cells_stale = false;
    wmove(stdscr, screen_cursor_row() - 1, screen_cursor_col() - 1);
    wrefresh(stdscr);
}

void terminal_draw_whole()
{
    werase(stdscr);
    drawing.all_cells_stale = true;
    clearok(curscr, TRUE);
    terminal_draw_show();
}

int terminal_draw_notice_number()
{
    return drawing.notice_number;
}
