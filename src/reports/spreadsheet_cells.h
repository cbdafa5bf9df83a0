// Cells that a spreadsheet would take for a formula (=HYPERLINK(...), +cmd|..., @SUM(...)),
// made inert on request. By default a batch writes its cells as they were, for the tools
// that read the CSV back.
#pragma once

#include <string>

// A cell beginning with =, +, -, @, a tab or a carriage return gets a leading apostrophe, so
// that a spreadsheet shows it as text; a plain number such as -75.25 stays a number.
std::string spreadsheet_inert(const std::string& cell);
