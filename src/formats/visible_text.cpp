#include "formats/visible_text.h"

#include <cstdio>

namespace {

// The code point of the UTF-8 sequence at `at` and its length; length 0 when the bytes there
// are not UTF-8 (a stray continuation, a short, overlong or surrogate sequence).
struct decoded {
    char32_t code;
    std::size_t length;
};

decoded decode_utf8(std::string_view text, std::size_t at)
{
    unsigned char lead = static_cast<unsigned char>(text[at]);
    std::size_t length = lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : 2;
    if (lead < 0xc2 || lead > 0xf4 || at + length > text.size())
        return {0, 0};
    char32_t code = lead & (0x7f >> length);
    for (std::size_t i = 1; i < length; ++i) {
        unsigned char next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xc0) != 0x80)
            return {0, 0};
        code = (code << 6) | (next & 0x3f);
    }
    constexpr char32_t shortest_of[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < shortest_of[length] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
        return {0, 0};
    return {code, length};
}

// C1 controls, and the marks and overrides that reorder a line as it is shown.
bool is_hidden_control(char32_t code)
{
    return (code >= 0x80 && code <= 0x9f) || code == 0x061c || code == 0x200e || code == 0x200f ||
        (code >= 0x202a && code <= 0x202e) || (code >= 0x2066 && code <= 0x2069);
}

// The piece of output for the character at `at`, and how many bytes of `text` it stands for.
std::size_t visible_piece(std::string_view text, std::size_t at, std::string& piece)
{
    unsigned char c = static_cast<unsigned char>(text[at]);
    char buf[16];
    // A tab is a blank, as a message shows it.
    if ((c < 0x20 && c != '\t') || c == 0x7f) {
        piece = {'^', static_cast<char>(c ^ 0x40)};
        return 1;
    }
    if (c < 0x80) {
        piece = std::string(1, static_cast<char>(c));
        return 1;
    }
    decoded d = decode_utf8(text, at);
    if (d.length == 0) {
        std::snprintf(buf, sizeof buf, "\\x%02x", c);
        piece = buf;
        return 1;
    }
    if (is_hidden_control(d.code)) {
        std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(d.code));
        piece = buf;
    } else {
        piece = std::string(text.substr(at, d.length));
    }
    return d.length;
}

} // namespace

std::string visible_text(std::string_view text, std::size_t limit)
{
    std::string shown;
    std::string piece;
    std::size_t characters = 0;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t taken = visible_piece(text, at, piece);
        // An escape counts as the characters it shows.
        std::size_t width = piece.size() > 1 && (piece[0] == '^' || piece[0] == '\\') ? piece.size() : 1;
        if (characters + width > limit)
            return shown + "... (" + std::to_string(text.size()) + " bytes)";
        shown += piece;
        characters += width;
        at += taken;
    }
    return shown;
}
