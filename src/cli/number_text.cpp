/*
 * Reads and writes doubles with from_chars and to_chars, which take no notice of the locale.
 */
#include "cli/number_text.h"

#include <charconv>
#include <cmath>

bool read_decimal(std::string_view text, double* value)
{
    // from_chars takes a minus sign but no plus.
    bool plus = !text.empty() && text[0] == '+';
    if (plus)
        text.remove_prefix(1);
    // Refuses "+-5", and "inf" and "nan", which from_chars would accept; "-inf" gets past here and
    // fails at isfinite.
    if (text.empty() || !((text[0] == '-' && !plus) || text[0] == '.' || (text[0] >= '0' && text[0] <= '9')))
        return false;
    const char* end = text.data() + text.size();
    auto [stop, ec] = std::from_chars(text.data(), end, *value, std::chars_format::general);
    return ec == std::errc() && stop == end && std::isfinite(*value);
}

std::string shortest_text(double value)
{
    char text[32];
    auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    return std::string(text, ec == std::errc() ? end : text);
}
