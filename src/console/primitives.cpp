/*
 * Small console operations built on the platform's screen, keyboard and teletype calls. They share
 * one flag: the bell rings from the start, and after set_bell(false) beep does nothing until it is
 * turned on again.
 */
#include "console/console.h"

#include "platform/keyboard.h"
#include "platform/screen.h"
#include "platform/teletype.h"

namespace {
constexpr unsigned char normal_attr = 7;
constexpr unsigned char reverse_attr = 112;
constexpr int cmd_line_row = 25;
bool bell_ringing = true;
} // namespace

void set_bell(bool ringing)
{
    bell_ringing = ringing;
}

void beep()
{
    if (bell_ringing)
        stream_put('\a');
}

void rev_printf(const char* plain_text)
{
    screen_set_attr(reverse_attr);
    console_write(plain_text);
    screen_set_attr(normal_attr);
}

void clr_cmd_line()
{
    screen_goto(1, cmd_line_row);
    screen_clear_to_eol();
}

void clr_kybrd()
{
    while (key_waiting())
        key_read();
}
