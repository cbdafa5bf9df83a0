#include "console/console.h"

#include "platform/screen.h"

namespace {

// Gives each cell of the run the attribute `change` makes of its old one, cell by cell
// at the cursor, as the video BIOS reads and writes a cell; the cursor ends on the last.
void change_run(int x, int y, int length, unsigned char (*change)(unsigned char))
{
    for (int i = 0; i < length; ++i) {
        screen_goto(x + i, y);
        scrn_char cell = screen_read_at_cursor();
        screen_write_at_cursor(cell.ch, change(cell.attr));
    }
}

unsigned char with_blink(unsigned char attr)
{
    return attr | 128;
}
unsigned char without_blink(unsigned char attr)
{
    return attr & 127;
}
unsigned char with_intens(unsigned char attr)
{
    return attr | 8;
}
unsigned char without_intens(unsigned char attr)
{
    return attr & 247;
}
unsigned char reverse(unsigned char)
{
    return 112;
}
unsigned char normal(unsigned char)
{
    return 7;
}

} // namespace

void do_blink(int x, int y, int length)
{
    change_run(x, y, length, with_blink);
}
void un_blink(int x, int y, int length)
{
    change_run(x, y, length, without_blink);
}
void do_intens(int x, int y, int length)
{
    change_run(x, y, length, with_intens);
}
void un_intens(int x, int y, int length)
{
    change_run(x, y, length, without_intens);
}
void do_revers(int x, int y, int length)
{
    change_run(x, y, length, reverse);
}
void un_revers(int x, int y, int length)
{
    change_run(x, y, length, normal);
}
