// Running the whole program on any input while checking, at every wait for a key,
// what must hold whatever is typed. Shared by the fuzzer and its replay test.
#pragma once

#include <string>

// `input` is read as keys pressed at a UTF-8 terminal, each sent as the terminal
// sends it through the program's own decoder and checked to give its PC key bytes:
// - a byte below 0x80 is that key (CR and LF are Enter, BS and DEL Backspace, ESC the
//   Escape key on its own; Ctrl-C and Ctrl-Z are taken by the terminal backend);
// - 0x00 and a PC scan code is that extended key, in its usual terminal sequence;
// - 0x80 to 0xFB pick a key of the table in terminal_keys.h (cursor and function key
//   sequences, Alt with a key, characters of code page 437);
// - 0xFC or 0xFD and a length n send the next n % 64 bytes unchecked, then let the
//   escape time pass;
// - 0xFE and a byte make the next save fail at open, close or one write;
// - 0xFF switches between a UTF-8 terminal and one that sends single bytes.
// Files the program saves stay in memory. Returns "" when every check held, else
// what broke first.
std::string run_checked(const std::string& input);
