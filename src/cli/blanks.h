// Cells and option values as typed, without the blanks a user or a spreadsheet puts around them.
#pragma once

#include <string>

// `text` without the blanks and tabs at its two ends.
std::string without_blanks_around(const std::string& text);
