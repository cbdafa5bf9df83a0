#include "cases/angle_text.h"

#include "formats/letter_case.h"
#include "formats/number_text.h"
#include "formats/visible_text.h"

#include <GeographicLib/DMS.hpp>
#include <cctype>
#include <cmath>

namespace {

bool is_digit(char c)
{
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

bool is_blank(char c)
{
    return c == ' ' || c == '\t';
}

// Blanks inside the text, which the DMS reader refuses: between two numbers they part
// the components (40 30 15 N), elsewhere (40d 30' N) they go.
std::string without_inner_blanks(std::string_view text)
{
    std::size_t first = 0, last = text.size();
    while (first < last && is_blank(text[first]))
        ++first;
    while (last > first && is_blank(text[last - 1]))
        --last;
    std::string out;
    for (std::size_t i = first; i < last; ++i) {
        if (!is_blank(text[i])) {
            out += text[i];
            continue;
        }
        std::size_t next = i;
        while (is_blank(text[next]))
            ++next;
        if (!out.empty() && (is_digit(out.back()) || out.back() == '.') && is_digit(text[next]))
            out += ':';
        i = next - 1;
    }
    return out;
}

// The DMS reader's own markers for what engineers also write: m and s for minutes and
// seconds where they follow the number of one, s only after an m: 40d30'15s stays
// 40d30'15" south, as the DMS reader has it.
std::string with_dms_markers(std::string_view typed)
{
    std::string text = without_inner_blanks(typed);
    std::string out;
    bool had_degrees = false, had_minutes = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        bool after_number = i > 0 && (is_digit(text[i - 1]) || text[i - 1] == '.');
        if (c == 'd' || c == 'D' || c == '\xb0')
            had_degrees = true;
        if (c == 'm' && after_number && had_degrees) {
            out += '\'';
            had_minutes = true;
        } else if (c == 's' && after_number && had_minutes) {
            out += '"';
        } else {
            out += c;
        }
    }
    return out;
}

// A sign anywhere but first (or after a leading hemisphere letter) would make the DMS
// reader add the parts: a typo such as 40-30 would become 10 degrees, not an error.
bool has_inner_sign(std::string_view text)
{
    for (std::size_t i = 1; i < text.size(); ++i)
        if ((text[i] == '+' || text[i] == '-') &&
            !(i == 1 && std::isalpha(static_cast<unsigned char>(text[0]))))
            return true;
    return false;
}

std::string lower_first(std::string text)
{
    if (!text.empty())
        text[0] = lower_case(text[0]);
    return text;
}

} // namespace

bool read_angle(std::string_view text, angle_axis axis, double* degrees, std::string* why)
{
    if (read_decimal(text, degrees))
        return true;
    std::string dms = with_dms_markers(text);
    if (has_inner_sign(dms)) {
        *why = "is not an angle: a sign may only come first";
        return false;
    }
    GeographicLib::DMS::flag hemisphere = GeographicLib::DMS::NONE;
    double value = 0;
    try {
        value = GeographicLib::DMS::Decode(dms, hemisphere);
    } catch (const GeographicLib::GeographicErr& fault) {
        // The reader's message quotes the text, whatever bytes it holds.
        *why = "is not an angle: " + visible_text(lower_first(fault.what()), message_limit);
        return false;
    }
    if (!std::isfinite(value)) {
        *why = "is not a number";
        return false;
    }
    if (hemisphere == GeographicLib::DMS::LATITUDE && axis == angle_axis::longitude) {
        *why = "is a latitude (N or S) where a longitude is asked";
        return false;
    }
    if (hemisphere == GeographicLib::DMS::LONGITUDE && axis == angle_axis::latitude) {
        *why = "is a longitude (E or W) where a latitude is asked";
        return false;
    }
    *degrees = value;
    return true;
}
