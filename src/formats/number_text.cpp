/*
 * Converts doubles to and from text: from_chars and to_chars keep parsing and the shortest form
 * independent of the locale, while three_figures rounds first and leaves snprintf to lay out the
 * digits.
 */
#include "formats/number_text.h"

#include "formats/text_line.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

bool read_decimal(std::string_view text, double* value)
{
    // from_chars takes a minus sign but no plus.
    bool plus = !text.empty() && text[0] == '+';
    if (plus)
        text.remove_prefix(1);
    // Refuses "+-5", which would pass once the plus is gone; "-inf" gets through to the isfinite
    // check.
    if (text.empty() || !((text[0] == '-' && !plus) || text[0] == '.' || (text[0] >= '0' && text[0] <= '9')))
        return false;
    const char* end = text.data() + text.size();
    auto [stop, ec] = std::from_chars(text.data(), end, *value, std::chars_format::general);
    // A false return can still have changed *value: "12x" stores 12 before the end check fails.
    return ec == std::errc() && stop == end && std::isfinite(*value);
}

std::string shortest_text(double value)
{
    char text[32];
    auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    return std::string(text, ec == std::errc() ? end : text);
}

std::string three_figures(double value)
{
    // Zero must leave here, since its log10 is minus infinity, which no int can hold.
    if (value == 0.0 || !std::isfinite(value))
        return value == 0.0 ? "0.00" : shortest_text(value);
    int magnitude = static_cast<int>(std::floor(std::log10(std::fabs(value))));
    double scale = std::pow(10.0, magnitude - 2);
    double rounded = std::round(value / scale) * scale;
    // rounding can carry into the next power of ten (999.7 to 1000)
    if (std::fabs(rounded) >= std::pow(10.0, magnitude + 1))
        ++magnitude;
    char text[64];
    // 9.996 rounds to 10, raising magnitude from 0 to 1, so one decimal remains: "10.0", not
    // "10.00".
    std::snprintf(text, sizeof text, "%.*f", std::max(0, 2 - magnitude), rounded);
    return text;
}

std::string printed_number(const char* format, double value)
{
    return printed(format, value);
}
