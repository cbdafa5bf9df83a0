/*
 * Copies from the first to the last non-blank character, keeping blanks between them.
 */
#include "cli/blanks.h"

std::string without_blanks_around(const std::string& text)
{
    std::size_t begin = text.find_first_not_of(" \t");
    if (begin == std::string::npos)
        return "";
    return text.substr(begin, text.find_last_not_of(" \t") + 1 - begin);
}
