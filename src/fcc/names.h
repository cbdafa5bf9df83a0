// Text from the FCC's files and the names of those files, as the program shows them.
#pragma once

#include <string>
#include <string_view>

namespace fcc {

// A file's name for a message: UTF-8 as it is, each byte that is not UTF-8 or is a
// control character as "\xe9", so that no name can garble the terminal.
std::string name_text(std::string_view name);

// A field's bytes taken as Latin-1, in UTF-8, without leading and trailing blanks;
// control characters become "?".
std::string latin1_text(std::string_view field);

} // namespace fcc
