// Cells and option values as typed, without the blanks a user or a spreadsheet puts around them.
#pragma once

#include <string_view>

// `text` without the blanks and tabs at its two ends; inline, as the batch trims every cell.
inline std::string_view without_blanks_around(std::string_view text)
{
    auto is_blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && is_blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && is_blank(text.back()))
        text.remove_suffix(1);
    return text;
}
