/*
 * Sends bytes to the screen's cursor by two paths. The string and printf forms come down to one
 * put per byte, which tries the shared control characters first and otherwise writes the cell and
 * advances.
 */
#include "platform/teletype.h"

#include "platform/backend.h"
#include "platform/screen.h"

#include <cstdarg>
#include <cstdio>

namespace {

// The control characters both paths share; false for a byte that is printed.
bool teletype_control(unsigned char c)
{
    switch (c) {
    case '\a': current_backend().bell(); return true;
    case '\b': screen_backspace(); return true;
    case '\r': screen_carriage_return(); return true;
    case '\n': screen_line_feed(); return true;
    default: return false;
    }
}

void format_onto(void (*put)(unsigned char), const char* format, va_list args)
{
    // Longer than any line the screen can hold; the program's texts stay far below it.
    char text[512];
    // Text beyond 511 characters is cut off, and a zero byte put in by %c ends the output there.
    std::vsnprintf(text, sizeof text, format, args);
    for (const char* p = text; *p; ++p)
        put(static_cast<unsigned char>(*p));
}

} // namespace

void stream_put(unsigned char c)
{
    // No return here: the shared control step below still has to do the line feed.
    if (c == '\n')
        screen_carriage_return();
    if (teletype_control(c))
        return;
    // The attribute is read from the cell about to be overwritten, so this must come before the
    // cursor advances.
    screen_write_at_cursor(c, screen_read_at_cursor().attr);
    screen_advance();
}

void stream_write(const char* text)
{
    for (; *text; ++text)
        stream_put(static_cast<unsigned char>(*text));
}

void stream_printf(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    format_onto(stream_put, format, args);
    va_end(args);
}

void console_put(unsigned char c)
{
    if (teletype_control(c))
        return;
    screen_write_at_cursor(c, screen_attr());
    screen_advance();
}

void console_write(const char* text)
{
    for (; *text; ++text)
        console_put(static_cast<unsigned char>(*text));
}

void console_printf(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    format_onto(console_put, format, args);
    va_end(args);
}
