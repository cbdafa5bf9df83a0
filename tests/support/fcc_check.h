// The checks the FCC readers' fuzzer makes on each input, shared with the replay of its
// seeds. The first byte picks the file the rest stands for: an ASR table beside two good
// ones, a CDBS or LMS AM table beside good ones, or a whole zip. What the readers refuse
// must be an input_error; whatever they read must have its values in range and be named
// by file and line. The AM tables are read without the move to NAD83, whose PROJ
// processes would make the fuzzer crawl.
#pragma once

#include <string>

// "" when every check holds, else the first that broke.
std::string fcc_check(const std::string& input);
