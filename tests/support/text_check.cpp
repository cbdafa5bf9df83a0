/*
 * Decodes text as UTF-8 one character at a time, stopping at the first malformed sequence or
 * unwanted control character, and splits text into lines. Positions in the results count bytes
 * from 0.
 */
#include "support/text_check.h"

#include <sstream>

std::string first_hidden_byte(const std::string& text)
{
    for (std::size_t at = 0; at < text.size();) {
        unsigned char lead = static_cast<unsigned char>(text[at]);
        std::size_t length = lead < 0x80 ? 1 : lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : 2;
        // The mask keeps the lead byte's payload: 0x1f for two bytes, 0x0f for three, 0x07 for
        // four.
        char32_t code = length == 1 ? lead : lead & (0x7f >> length);
        // A lead below 0xc2 is either a continuation byte on its own or the start of an overlong
        // form. The length test comes before the loop so that the loop cannot read past the end.
        if ((length > 1 && lead < 0xc2) || lead > 0xf4 || at + length > text.size())
            return "a stray byte at " + std::to_string(at);
        for (std::size_t i = 1; i < length; ++i) {
            unsigned char next = static_cast<unsigned char>(text[at + i]);
            if ((next & 0xc0) != 0x80)
                return "a sequence cut short at " + std::to_string(at);
            code = (code << 6) | (next & 0x3f);
        }
        // The upper range takes in DEL and the C1 controls, which arrive here as two-byte
        // sequences.
        if ((code < 0x20 && code != '\n' && code != '\t') || (code >= 0x7f && code <= 0x9f))
            return "a control character at " + std::to_string(at);
        at += length;
    }
    return "";
}

std::vector<std::string> lines_of(const std::string& text)
{
    std::istringstream in(text);
    std::vector<std::string> lines;
    // A line feed at the very end adds no empty line, and a last line without one still counts.
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}
