// What terminals send for the keys a user presses, and the PC key bytes each must
// become: a table of the checks' own, kept apart from the program's decoder.
#pragma once

#include <string>

struct terminal_key {
    std::string sent;    // the bytes a terminal sends
    std::string decoded; // the PC key bytes they must give
    bool needs_utf8;     // decoded so only while the terminal sends UTF-8
};

int terminal_key_count();
const terminal_key& terminal_key_at(int index);
// The usual sequence of the extended key with PC scan code `scan`, or nullptr.
const terminal_key* terminal_key_for_scan(unsigned char scan);
