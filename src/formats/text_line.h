// One line of a text report, formatted as printf formats it.
#pragma once

#include <string>

// The formatted text followed by a line feed, however long it comes out.
std::string text_line(const char* format, ...) __attribute__((format(printf, 1, 2)));
