// The checks the CSV fuzzer makes on each input, shared with the replay of its seeds.
#pragma once

#include <string>

// Reads `bytes` as CSV; what a read row must satisfy is checked, and every row read
// before the end or a fault must read back the same once written. Then runs the batch on
// them, as they are and under a header of every column, and checks what it writes and
// says. "" when all hold.
std::string csv_check(const std::string& bytes);
