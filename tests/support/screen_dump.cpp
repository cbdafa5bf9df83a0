/*
 * Reads characters and attributes straight from page 0 of the emulated video memory, turning
 * positions counted from 1 into indexes from 0. The string functions are built on char_at, which
 * does not check its bounds, so callers must stay on the screen.
 */
#include "support/screen_dump.h"

#include "platform/screen.h"

#include <cstdio>

std::string row_text(int row)
{
    return text_at(1, row, screen_cols);
}

std::string text_at(int col, int row, int length)
{
    std::string text;
    for (int i = 0; i < length; ++i)
        text += static_cast<char>(char_at(col + i, row));
    return text;
}

unsigned char char_at(int col, int row)
{
    return video_page_memory(0)[row - 1][col - 1].ch;
}

unsigned char attr_at(int col, int row)
{
    return video_page_memory(0)[row - 1][col - 1].attr;
}

std::string padded_row(const std::string& text)
{
    // `text` may be at most screen_cols long, because the subtraction is unsigned and would wrap.
    // Three characters get 77 blanks.
    return text + std::string(screen_cols - text.size(), ' ');
}

std::string screen_picture()
{
    std::string picture =
        "\n    1234567890123456789012345678901234567890123456789012345678901234567890123456789 0\n";
    for (int row = 1; row <= screen_rows; ++row) {
        char label[8];
        std::snprintf(label, sizeof label, "%2d |", row);
        picture += label + row_text(row) + "|\n";
    }
    return picture;
}
