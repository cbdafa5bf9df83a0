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
std::string with_dms_markers(std::string_view plain)
{
    std::string text = without_inner_blanks(plain);
    std::string out;
    bool had_degrees = false, had_minutes = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        bool after_number = i > 0 && (is_digit(text[i - 1]) || text[i - 1] == '.');
        if (c == 'd' || c == 'D')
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

// The symbols the DMS reader takes for its markers, signs and blanks, each with the plain one it
// stands for, so that what the reader is given has been checked in its plain form. The reader
// takes one byte 0xb0, 0xba, 0xb4 or 0xa0 as the Latin-1 letter.
struct dms_symbol {
    std::string_view bytes;
    std::string_view plain;
};

constexpr dms_symbol dms_symbols[] = {
    {"\xc2\xb0", "d"},
    {"\xc2\xba", "d"},
    {"\xe2\x81\xb0", "d"},
    {"\xcb\x9a", "d"},
    {"\xe2\x88\x98", "d"},
    {"*", "d"},
    {"\xb0", "d"},
    {"\xba", "d"},
    {"`", "'"},
    {"\xe2\x80\xb2", "'"},
    {"\xe2\x80\xb5", "'"},
    {"\xc2\xb4", "'"},
    {"\xe2\x80\x98", "'"},
    {"\xe2\x80\x99", "'"},
    {"\xe2\x80\x9b", "'"},
    {"\xca\xb9", "'"},
    {"\xcb\x8a", "'"},
    {"\xcb\x8b", "'"},
    {"\xb4", "'"},
    {"\xe2\x80\xb3", "\""},
    {"\xe2\x80\xb6", "\""},
    {"\xcb\x9d", "\""},
    {"\xe2\x80\x9c", "\""},
    {"\xe2\x80\x9d", "\""},
    {"\xe2\x80\x9f", "\""},
    {"\xca\xba", "\""},
    {"\xe2\x9e\x95", "+"},
    {"\xe2\x81\xa4", "+"},
    {"\xe2\x80\x90", "-"},
    {"\xe2\x80\x91", "-"},
    {"\xe2\x80\x93", "-"},
    {"\xe2\x80\x94", "-"},
    {"\xe2\x88\x92", "-"},
    {"\xe2\x9e\x96", "-"},
    {"\xc2\xa0", " "},
    {"\xe2\x80\x87", " "},
    {"\xe2\x80\x89", " "},
    {"\xe2\x80\x8a", " "},
    {"\xe2\x80\x8b", " "},
    {"\xe2\x80\xaf", " "},
    {"\xe2\x81\xa3", " "},
    {"\xa0", " "},
};

std::string with_plain_symbols(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const dms_symbol* found = nullptr;
        for (const dms_symbol& symbol : dms_symbols)
            if (text.substr(i).starts_with(symbol.bytes)) {
                found = &symbol;
                break;
            }
        out += found ? found->plain : text.substr(i, 1);
        i += found ? found->bytes.size() : 1;
    }
    return out;
}

// Two minute marks are a seconds mark, as the reader has them.
std::string with_seconds_for_two_primes(std::string text)
{
    for (std::size_t at; (at = text.find("''")) != std::string::npos;)
        text.replace(at, 2, "\"");
    return text;
}

bool is_number_part(char c)
{
    return is_digit(c) || c == '.';
}

// Degrees, minutes and seconds at most once each and in that order, each mark right after its
// number, nothing after the seconds: GeographicLib 2.1.2's reader runs past the end of its three
// parts on anything else. "" or why not.
std::string parts_out_of_place(std::string_view text)
{
    const char* const names[] = {"degrees", "minutes", "seconds"};
    int next = 0; // the least part the next number can be: 0 degrees, 1 minutes, 2 seconds
    bool in_number = false, unmarked = false, seconds_marked = false;
    for (char c : text) {
        if (is_number_part(c)) {
            if (!in_number) {
                // A number before without a mark was the part after the one before it.
                if (unmarked) {
                    ++next;
                    seconds_marked = false;
                }
                if (next > 2)
                    return seconds_marked ? "nothing may follow the seconds"
                                          : "it has more than three parts (degrees, minutes, seconds)";
                in_number = unmarked = true;
            }
            continue;
        }
        bool marks_a_number = in_number;
        in_number = false;
        int part = c == 'd' || c == 'D' ? 0 : c == '\'' ? 1 : c == '"' ? 2 : c == ':' ? next : -1;
        if (part < 0)
            continue;
        if (!marks_a_number)
            return "a mark (d, ', \" or :) must follow its number";
        if (part == next - 1)
            return std::string("its ") + names[part] + " are marked twice";
        if (part < next)
            return "its parts are out of order: degrees, then minutes, then seconds";
        unmarked = false;
        seconds_marked = c == '"';
        next = part + 1;
    }
    return "";
}

// Once its symbols are plain, an angle is printable ASCII: GeographicLib 2.1.2's reader crashes on
// some other bytes (NULs before a Latin-1 blank, 00 00 00 00 00 cb a0 9d 1:2:3).
bool is_plain_text(std::string_view text)
{
    for (char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7e)
            return false;
    return true;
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
    std::string dms = with_seconds_for_two_primes(with_dms_markers(with_plain_symbols(text)));
    if (!is_plain_text(dms)) {
        *why = "is not an angle: it holds a character that is no digit, mark, sign or hemisphere letter";
        return false;
    }
    if (has_inner_sign(dms)) {
        *why = "is not an angle: a sign may only come first";
        return false;
    }
    if (std::string misplaced = parts_out_of_place(dms); !misplaced.empty()) {
        *why = "is not an angle: " + misplaced;
        return false;
    }
    GeographicLib::DMS::flag hemisphere = GeographicLib::DMS::NONE;
    double value = 0;
    try {
        value = GeographicLib::DMS::Decode(dms, hemisphere);
    } catch (const GeographicLib::GeographicErr& fault) {
        // The reader's message quotes the text, whatever bytes it holds.
        *why = "is not an angle: " + visible_text(lower_first(fault.what()));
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
