// The checks the study-tables fuzzer makes on each input, shared with the replay of its seeds.
#pragma once

#include <string>

// Reads `bytes` as a study's towers, augmentations and structures: every message names the
// file, is short and shows no control character, and every value read lies in its range. ""
// when all hold.
std::string study_tables_check(const std::string& bytes);
