// A CSV text the program wrote, read back into rows with the program's own reader.
#pragma once

#include <string>
#include <vector>

// The rows of `text` up to its end or its first fault.
std::vector<std::vector<std::string>> csv_rows_of(const std::string& text);
