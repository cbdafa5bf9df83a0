/* The floor the terminal benchmark measures against: a bare ncurses program that
 * shows a given series of 80x25 screens, the next one at each key typed, and hands
 * ncurses only the cells that changed. A screen in the file is 2,000 cells of a
 * character and a PC attribute byte, then the cursor's column and row from 1.
 * Reverse video is the terminal's own, normal text its default colours. */
#define _XOPEN_SOURCE 700
#include <curses.h>
#include <locale.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

enum { cols = 80, rows = 25, screen_bytes = cols * rows * 2 + 2 };

static chtype look_of(unsigned char ch, unsigned char attr)
{
    chtype look = ch < 0x20 || ch > 0x7E ? ' ' : ch;
    if ((attr & 0x77) == 0x70)
        look |= A_REVERSE;
    if (attr & 0x80)
        look |= A_BLINK;
    if (attr & 0x08)
        look |= A_BOLD;
    return look;
}

static void show(const unsigned char* screen, const unsigned char* before)
{
    for (int i = 0; i < cols * rows; ++i)
        if (before == NULL || memcmp(screen + 2 * i, before + 2 * i, 2) != 0)
            mvaddch(i / cols, i % cols, look_of(screen[2 * i], screen[2 * i + 1]));
    move(screen[screen_bytes - 1] - 1, screen[screen_bytes - 2] - 1);
    refresh();
}

int main(int argc, char** argv)
{
    FILE* file = argc > 1 ? fopen(argv[1], "rb") : NULL;
    if (file == NULL) {
        fprintf(stderr, "usage: bare_ncurses SCREENS\n");
        return 1;
    }
    static unsigned char screens[4096][screen_bytes];
    size_t count = fread(screens, screen_bytes, 4096, file);
    fclose(file);
    if (count == 0)
        return 1;
    /* The program's own locale: in UTF-8, ncurses sends runs of a character whole. */
    setlocale(LC_ALL, "");
    newterm(NULL, stdout, stdin);
    raw();
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    show(screens[0], NULL);
    for (size_t next = 1; getch() != ERR && next < count; ++next)
        show(screens[next], screens[next - 1]);
    endwin();
    return 0;
}
