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
// `value` to three significant figures in plain digits, as a figure that is not converged
// further is printed: 1030, 529, -25.0, 0.0123.
std::string three_figures(double value);
// `value` through `format`, a printf format of one double with its words ("%.2f dB"), for a
// figure with the digits its reader needs.
std::string printed_number(const char* format, double value);
