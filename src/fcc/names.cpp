/*
 * Makes text fit to show in two ways. name_text walks a name that may be UTF-8, keeps the
 * sequences utf8_length accepts and escapes other bytes, while latin1_text takes every byte as one
 * Latin-1 character and so has nothing to validate.
 */
#include "fcc/names.h"

#include <cstdio>

namespace fcc {

namespace {

void append_byte_escape(std::string& text, unsigned char byte)
{
    // Four characters, such as \xe9, and the terminating zero.
    char escape[5];
    std::snprintf(escape, sizeof escape, "\\x%02x", byte);
    text += escape;
}

// The length of the UTF-8 sequence at `at`, 0 when it is not one.
std::size_t utf8_length(std::string_view text, std::size_t at)
{
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(at);
    std::size_t length = lead >= 0xf0 && lead <= 0xf4 ? 4 : lead >= 0xe0 ? 3 : lead >= 0xc2 && lead < 0xe0 ? 2 : 0;
    // A sequence cut off by the end of the text is refused before its missing bytes are read.
    if (length == 0 || at + length > text.size())
        return 0;
    for (std::size_t i = 1; i < length; ++i)
        if ((byte(at + i) & 0xc0) != 0x80)
            return 0;
    unsigned second = byte(at + 1);
    // These leads allow only part of the continuation range: below it 0xe0 and 0xf0 would be
    // overlong forms, above it 0xed gives surrogates and 0xf4 passes U+10FFFF.
    if ((lead == 0xe0 && second < 0xa0) || (lead == 0xed && second >= 0xa0) ||
        (lead == 0xf0 && second < 0x90) || (lead == 0xf4 && second >= 0x90))
        return 0;
    // C1 controls are two bytes of UTF-8 that would still act on a terminal.
    if (lead == 0xc2 && second < 0xa0)
        return 0;
    return length;
}

} // namespace

std::string name_text(std::string_view name)
{
    std::string text;
    text.reserve(name.size());
    for (std::size_t at = 0; at < name.size();) {
        auto byte = static_cast<unsigned char>(name[at]);
        if (byte >= 0x20 && byte < 0x7f) {
            text += name[at++];
            continue;
        }
        std::size_t length = byte >= 0x80 ? utf8_length(name, at) : 0;
        // Only the one byte is escaped and passed, so a good character right after a stray lead
        // byte is still kept.
        if (length == 0) {
            append_byte_escape(text, byte);
            ++at;
            continue;
        }
        text.append(name.substr(at, length));
        at += length;
    }
    return text;
}

std::string latin1_text(std::string_view field)
{
    std::size_t first = field.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return "";
    // A non-space character was found above, so find_last_not_of cannot come back with npos here.
    field = field.substr(first, field.find_last_not_of(' ') - first + 1);
    std::string text;
    text.reserve(field.size());
    for (char c : field) {
        auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || (byte >= 0x7f && byte < 0xa0))
            text += '?';
        else if (byte < 0x80)
            text += c;
        else {
            text += static_cast<char>(0xc0 | (byte >> 6));
            text += static_cast<char>(0x80 | (byte & 0x3f));
        }
    }
    return text;
}

} // namespace fcc
