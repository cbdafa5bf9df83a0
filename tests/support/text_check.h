// Text as a message or a report may hold it: UTF-8 with no control characters.
#pragma once

#include <string>
#include <vector>

// Where `text` first holds a byte that is not UTF-8 or a control character other than a line
// feed or a tab, which are blanks as text is shown, and what it is; "" when there is none.
std::string first_hidden_byte(const std::string& text);

// The lines of `text`, without their line feeds.
std::vector<std::string> lines_of(const std::string& text);
