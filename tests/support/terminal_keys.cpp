/*
 * Builds one table from three constant lists, pairing the bytes a terminal sends with the PC bytes
 * they must decode to. Extended keys decode to a zero byte and a scan code, and code page 437
 * characters to a single byte. The table is made on first use and then shared by all the lookups.
 * Its order matters, since the search by scan code returns the first match.
 */
#include "support/terminal_keys.h"

#include <vector>

namespace {

std::string extended_key(int scan)
{
    // The zero byte is made by count, because a string built from the literal "\0" would come out
    // empty. Scan code 72 gives the bytes 00 48.
    return std::string(1, '\0') + static_cast<char>(scan);
}

// Encodes in two or three bytes, which suits the table's codes, all between 0x80 and 0xFFFF; an
// ASCII code would come out wrong. U+00E9 takes the short form: 0xE9 >> 6 is 3, giving C3, and the
// low six bits, 0x29, give A9. U+2502 takes the long one and gives E2 94 82.
std::string utf8(char32_t code)
{
    std::string bytes;
    if (code < 0x800) {
        bytes += static_cast<char>(0xC0 | (code >> 6));
    } else {
        bytes += static_cast<char>(0xE0 | (code >> 12));
        bytes += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    }
    bytes += static_cast<char>(0x80 | (code & 0x3F));
    return bytes;
}

// An escape sequence and the scan code it stands for, without the zero byte that extended_key puts
// in front.
struct sequence {
    const char* sent;
    int scan;
};

// xterm's normal and application cursor modes, vt220 editing keys, the Linux
// console's function keys and rxvt's Home and End. The first of a scan code is
// the one the fuzzer types for it.
const sequence sequences[] = {
    {"\033[A", 72},
    {"\033[B", 80},
    {"\033[C", 77},
    {"\033[D", 75},
    {"\033OA", 72},
    {"\033OB", 80},
    {"\033OC", 77},
    {"\033OD", 75},
    {"\033[H", 71},
    {"\033[F", 79},
    {"\033OH", 71},
    {"\033OF", 79},
    {"\033[1~", 71},
    {"\033[4~", 79},
    {"\033[7~", 71},
    {"\033[8~", 79},
    {"\033[2~", 82},
    {"\033[3~", 83},
    {"\033[5~", 73},
    {"\033[6~", 81},
    {"\033OP", 59},
    {"\033OQ", 60},
    {"\033OR", 61},
    {"\033OS", 62},
    {"\033[15~", 63},
    {"\033[17~", 64},
    {"\033[18~", 65},
    {"\033[19~", 66},
    {"\033[20~", 67},
    {"\033[21~", 68},
    {"\033[23~", 133},
    {"\033[24~", 134},
    {"\033[11~", 59},
    {"\033[12~", 60},
    {"\033[13~", 61},
    {"\033[14~", 62},
    {"\033[[A", 59},
    {"\033[[B", 60},
    {"\033[[C", 61},
    {"\033[[D", 62},
    {"\033[[E", 63},
    {"\033[Z", 15},
};

// Escape and a key at once is Alt with that key, whose PC scan codes these are.
const sequence alt_keys[] = {
    {"\033k", 37},
    {"\033K", 37},
    {"\033q", 16},
    {"\033w", 17},
    {"\033e", 18},
    {"\033r", 19},
    {"\033t", 20},
    {"\033y", 21},
    {"\033u", 22},
    {"\033i", 23},
    {"\033o", 24},
    {"\033p", 25},
    {"\033a", 30},
    {"\033s", 31},
    {"\033d", 32},
    {"\033f", 33},
    {"\033g", 34},
    {"\033h", 35},
    {"\033j", 36},
    {"\033l", 38},
    {"\033z", 44},
    {"\033x", 45},
    {"\033c", 46},
    {"\033v", 47},
    {"\033b", 48},
    {"\033n", 49},
    {"\033m", 50},
    {"\0331", 120},
    {"\0339", 128},
    {"\0330", 129},
    {"\033-", 130},
    {"\033=", 131},
};

// A Unicode character and its single byte in the PC's character set.
struct glyph {
    char32_t code;
    int pc_byte;
};

// Characters of code page 437 above ASCII, as a UTF-8 terminal sends them.
const glyph glyphs[] = {
    {0x00E9, 0x82},
    {0x00FC, 0x81},
    {0x00E4, 0x84},
    {0x00E7, 0x87},
    {0x00C4, 0x8E},
    {0x00C9, 0x90},
    {0x00F6, 0x94},
    {0x00D6, 0x99},
    {0x00DC, 0x9A},
    {0x00A3, 0x9C},
    {0x00F1, 0xA4},
    {0x00BF, 0xA8},
    {0x00BD, 0xAB},
    {0x2591, 0xB0},
    {0x2502, 0xB3},
    {0x2500, 0xC4},
    {0x2588, 0xDB},
    {0x00DF, 0xE1},
    {0x03C0, 0xE3},
    {0x00B5, 0xE6},
    {0x03A9, 0xEA},
    {0x221E, 0xEC},
    {0x00B1, 0xF1},
    {0x2265, 0xF2},
    {0x00F7, 0xF6},
    {0x00B0, 0xF8},
    {0x00B7, 0xFA},
    {0x221A, 0xFB},
    {0x00B2, 0xFD},
    {0x25A0, 0xFE},
};

// Keeps the order of the lists, on which terminal_key_for_scan relies. Only the glyphs are marked
// as needing UTF-8, since the escape sequences are plain ASCII.
std::vector<terminal_key> build_table()
{
    std::vector<terminal_key> table;
    for (const sequence& s : sequences)
        table.push_back({s.sent, extended_key(s.scan), false});
    for (const sequence& s : alt_keys)
        table.push_back({s.sent, extended_key(s.scan), false});
    table.push_back({"\033OM", "\r", false}); // keypad Enter in application mode
    for (const glyph& g : glyphs)
        table.push_back({utf8(g.code), std::string(1, static_cast<char>(g.pc_byte)), true});
    return table;
}

const std::vector<terminal_key>& table()
{
    // Built once, on the first call, and not changed afterwards, so the references and pointers
    // handed out stay valid until the program exits.
    static const std::vector<terminal_key> keys = build_table();
    return keys;
}

} // namespace

int terminal_key_count()
{
    return static_cast<int>(table().size());
}

const terminal_key& terminal_key_at(int index)
{
    // The index is not checked: it must lie from 0 to terminal_key_count() - 1.
    return table()[index];
}

const terminal_key* terminal_key_for_scan(unsigned char scan)
{
    // Scan code 72 finds ESC [ A before ESC O A, and 37 finds Alt with the small k before the
    // capital. Enter and the glyphs decode to one byte, so they cannot match the two bytes of an
    // extended key.
    for (const terminal_key& key : table())
        if (key.decoded == extended_key(scan))
            return &key;
    return nullptr;
}
