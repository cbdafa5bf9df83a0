// Letters told apart without regard to case. Column names, units, keywords and file
// extensions are ASCII, so only A to Z are folded: every other byte stays as typed,
// whatever the locale.
#pragma once

#include "formats/blanks.h"

#include <string>
#include <string_view>

inline char lower_case(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
}

inline std::string lower_case(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower)
        c = lower_case(c);
    return lower;
}

// A cell or a column's name as read: without the blanks around it, in lower case.
inline std::string lower_trimmed(std::string_view text)
{
    return lower_case(without_blanks_around(text));
}

// Whether `text` is `lower` in any case: "FT" is "ft".
inline bool equal_in_any_case(std::string_view text, std::string_view lower)
{
    if (text.size() != lower.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (lower_case(text[i]) != lower[i])
            return false;
    return true;
}
