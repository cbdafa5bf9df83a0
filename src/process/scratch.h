// The one temporary directory of a program run, kelmovix-PID-XXXXXX under TMPDIR or /tmp, made
// when the first child needs it and removed when the program ends: every child's files go in it,
// so that a run cut short leaves at most that one directory behind, which the next run that
// makes one removes once no process PID is left.
#pragma once

#include <string>

// A new directory only this process can read, inside the run's temporary directory, for the files
// of one run of `program`; empty, with the cause in `error`, when none can be made. The caller
// removes it when done.
std::string process_private_dir(const std::string& program, std::string& error);

// Removes the run's temporary directory with all it holds; a later run makes a new one.
void process_scratch_remove();

// Removes it for good, as the program ends on an interrupt: a thread that asks for a directory
// after waits for the end.
void process_scratch_close();
