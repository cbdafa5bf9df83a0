// Text fields of the FCC's files, whose bytes are Latin-1, as the program keeps them: UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace fcc {

// A field's bytes taken as Latin-1, in UTF-8, without the blanks around them; control
// characters become "?".
std::string latin1_text(std::string_view field);

} // namespace fcc
