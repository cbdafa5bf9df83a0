// Numbers as the command line and the CSV files carry them.
#pragma once

#include <string>
#include <string_view>

// The whole of `text` as one decimal number, "." as the point in every locale, an
// optional sign and exponent. False for anything else: empty text, trailing characters,
// "nan", "inf", hexadecimal, and numbers beyond the double's range.
bool read_decimal(std::string_view text, double* value);
// The shortest text that reads back as the same double.
std::string shortest_text(double value);
