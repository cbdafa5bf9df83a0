/*
 * Formats in two passes, one to measure and one to write, so that no fixed buffer cuts the text
 * short.
 */
#include "formats/text_line.h"

#include <cstdarg>
#include <cstdio>

namespace {

std::string vprinted(const char* format, va_list args)
{
    va_list again;
    // Measuring uses up args, so the writing pass needs its own copy.
    va_copy(again, args);
    int length = std::vsnprintf(nullptr, 0, format, args);
    // A failed format returns a negative length, which gives an empty string.
    std::string text(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
    if (length > 0)
        std::vsnprintf(text.data(), text.size() + 1, format, again);
    va_end(again);
    return text;
}

} // namespace

std::string printed(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = vprinted(format, args);
    va_end(args);
    return text;
}

std::string text_line(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = vprinted(format, args);
    va_end(args);
    return text + "\n";
}
