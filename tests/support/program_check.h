// Running the whole program on any key stream while checking, at every wait for a
// key, what must hold whatever is typed. Shared by the fuzzer and its replay test.
#pragma once

#include <string>

// `keys` are PC key bytes as the keyboard delivers them from a terminal (so LF and DEL
// arrive as Enter and Backspace, and Ctrl-C and Ctrl-Z never reach the program).
// Files the program saves stay in memory. Returns "" when every check held, else
// what broke first.
std::string run_checked(const std::string& keys);
