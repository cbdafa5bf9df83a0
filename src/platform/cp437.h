// Code page 437, the character set of the PC's text screen.
#pragma once

// The glyph of each byte as a Unicode code point; byte 0 shows as a blank.
extern const char32_t cp437_unicode[256];
// The same glyphs for a terminal that cannot show them: the nearest ASCII character.
extern const char cp437_ascii[256];
// The same glyphs in the VT100 line-drawing set, as the letter that selects each there
// (shades, arrows, single-line box parts and a few signs), or 0 where the set has none.
unsigned char cp437_line_drawing_letter(unsigned char byte);

// The byte whose glyph is `code_point`, or -1 when code page 437 has none.
int cp437_from_unicode(char32_t code_point);
