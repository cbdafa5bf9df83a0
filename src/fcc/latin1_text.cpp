/*
 * Turns a Latin-1 field into trimmed UTF-8, copying printable ASCII straight through and
 * rebuilding other text byte by byte.
 */
#include "fcc/latin1_text.h"

#include "formats/blanks.h"

#include <algorithm>

namespace fcc {

std::string latin1_text(std::string_view field)
{
    field = without_blanks_around(field);
    auto plain = [](char c) { return c >= 0x20 && c < 0x7f; };
    if (std::all_of(field.begin(), field.end(), plain))
        return std::string(field);
    std::string text;
    text.reserve(field.size());
    for (char c : field) {
        auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || (byte >= 0x7f && byte < 0xa0))
            text += '?';
        else if (byte < 0x80)
            text += c;
        else {
            // Bytes from 0xa0 up become two: 0xe9 gives 0xc0 | 3 = 0xc3, then 0x80 | 0x29 = 0xa9.
            text += static_cast<char>(0xc0 | (byte >> 6));
            text += static_cast<char>(0x80 | (byte & 0x3f));
        }
    }
    return text;
}

} // namespace fcc
