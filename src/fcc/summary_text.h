// What a reader left aside, in one line for standard error.
#pragma once

#include "fcc/records.h"

#include <string>
#include <string_view>

namespace fcc {

// "ASR: 3 records not read (2 wrong field count, 1 coordinate missing); 12 left out
// (10 ASR status I (dismantled), 2 ASR status T (terminated))"; "" when nothing was
// left aside. `source` names what was read.
std::string summary_text(std::string_view source, const read_summary& summary);

} // namespace fcc
