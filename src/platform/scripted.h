// The backend for tests: keys come from a script, delays are recorded and not slept,
// bells are counted, and file output can be made to fail on demand.
#pragma once

#include <string>
#include <vector>

// A fresh session: power-on screen, empty key queue, counters at zero, file output
// working. Each time the program waits for a key it gets the script's next key
// (both bytes of an extended key at once); when the script is used up the wait
// throws session_ended.
void scripted_start(const std::string& keys);

// Keys that are already typed ahead when the program next looks.
void scripted_type_ahead(const std::string& keys);
// Keys typed while the next delay runs.
void scripted_keys_during_delay(const std::string& keys);
std::size_t scripted_keys_left();

int scripted_bells();
// Every delay asked for, in milliseconds, in order.
const std::vector<int>& scripted_delays();
// Called each time the program shows the screen and waits for a key.
void scripted_on_wait(void (*hook)());
// Called at the start of each delay with its length, while the screen shows what it waits over.
void scripted_on_delay(void (*hook)(int ms));

// Bytes `first` to `first + count - 1` written after each open fail (counted from 1).
void scripted_fail_writes(long first, long count);
void scripted_fail_close();
// File output goes to memory and nothing touches the disk: a name holding "/" cannot
// be opened, any other name can, and the bytes written are kept for the caller.
void scripted_files_in_memory();
const std::string& scripted_memory_file();
