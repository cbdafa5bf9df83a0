#include "console/console.h"

#include "platform/screen.h"

namespace {
// One saved screen, not a stack: the program only ever saves around the viewer.
screen_type saved_screen;
} // namespace

void push_scrn()
{
    screen_set_window(1, 1, screen_cols, screen_rows);
    screen_copy_out(saved_screen);
}

void pop_scrn()
{
    screen_copy_in(saved_screen);
}
