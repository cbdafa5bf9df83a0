// Text formatted as printf formats it, however long it comes out: one line of a report.
#pragma once

#include <string>

std::string printed(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The formatted text followed by a line feed, however long it comes out.
std::string text_line(const char* format, ...) __attribute__((format(printf, 1, 2)));
