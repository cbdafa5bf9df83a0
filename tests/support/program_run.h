// Running the whole program on the scripted backend.
#pragma once

#include <string>

// Starts a scripted session with `keys` and runs the program until it quits (true)
// or the keys run out (false). `on_wait` is called each time the program waits for a key.
bool run_program(const std::string& keys, void (*on_wait)() = nullptr);
// Runs the program on a session already started (and fitted with hooks) by the caller.
bool run_started_program();

// Keys for an extended key, and the program's keys spelled out for scripts.
std::string extended(unsigned char scan);
// Inline, so that they are set before the tables of cases built from them in any test file.
inline const std::string enter = "\r";
inline const std::string escape = "\x1b";
