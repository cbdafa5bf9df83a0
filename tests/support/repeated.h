#pragma once

#include <string>

// `text` written `count` times over: keys typed again and again, a row of one glyph.
inline std::string repeated(const std::string& text, int count)
{
    std::string out;
    for (int i = 0; i < count; ++i)
        out += text;
    return out;
}
