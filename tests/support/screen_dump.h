// Reading the emulated screen in tests, cell by cell; columns and rows from 1.
#pragma once

#include <string>

std::string row_text(int row);
std::string text_at(int col, int row, int length);
unsigned char char_at(int col, int row);
unsigned char attr_at(int col, int row);
// `text` as a whole row shows it: blanks after it up to column 80.
std::string padded_row(const std::string& text);
// All 25 rows with a ruler, for failure messages.
std::string screen_picture();
