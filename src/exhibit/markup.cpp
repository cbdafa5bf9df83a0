/*
 * Turns arbitrary bytes into text that markup can hold, and numbers into short fixed-point
 * strings. The escaping decodes one UTF-8 sequence at a time, then replaces, references or copies
 * it according to its code point. No state is kept between calls.
 */
#include "exhibit/markup.h"

#include <cmath>
#include <cstdio>

namespace {

const char replacement[] = "\xEF\xBF\xBD";

// The length of the UTF-8 sequence that starts at `at`, 0 when it is not one, and its code point.
size_t utf8_sequence(const std::string& text, size_t at, char32_t& code)
{
    unsigned char lead = static_cast<unsigned char>(text[at]);
    size_t length;
    char32_t least;
    if (lead < 0x80) {
        code = lead;
        return 1;
    }
    // Leads C0 and C1 could only spell codes below 0x80 the long way, and those from F5 up would
    // pass 0x10FFFF, so neither has a branch.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, least = 0x80, code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, least = 0x800, code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, least = 0x10000, code = lead & 0x07;
    } else {
        return 0;
    }
    if (at + length > text.size())
        return 0;
    for (size_t i = 1; i < length; i++) {
        unsigned char next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80)
            return 0;
        // Each following byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        code = (code << 6) | (next & 0x3F);
    }
    // Some well-shaped sequences are still invalid: E0 80 80 gives 0, below its least of 0x800,
    // and ED A0 80 gives the surrogate 0xD800.
    bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    if (code < least || code > 0x10FFFF || surrogate)
        return 0;
    return length;
}

// What HTML calls a control (tab and line ends apart, which text may hold) or a noncharacter.
bool unwelcome(char32_t code)
{
    if (code == '\t' || code == '\n' || code == '\r')
        return false;
    bool control = code < 0x20 || (code >= 0x7F && code <= 0x9F);
    // The mask finds the last two codes of every plane, such as 0xFFFF and 0x1FFFE.
    bool noncharacter = (code >= 0xFDD0 && code <= 0xFDEF) || (code & 0xFFFE) == 0xFFFE;
    return control || noncharacter;
}

} // namespace

std::string markup_escaped(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        char32_t code;
        size_t length = utf8_sequence(text, at, code);
        // Moves on by one byte only, so that a valid character after a broken sequence survives:
        // E2 82 41 becomes two replacements and an A.
        if (length == 0) {
            out += replacement;
            at++;
            continue;
        }
        switch (code) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default:
            if (unwelcome(code))
                out += replacement;
            else
                out.append(text, at, length);
        }
        at += length;
    }
    return out;
}

std::string markup_number(double value)
{
    if (!std::isfinite(value))
        return "0";
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", value);
    std::string out = text;
    // A small negative such as -0.004 rounds to this; the sign is dropped.
    if (out == "-0.00")
        return "0.00";
    return out;
}
