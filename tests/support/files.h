#pragma once

#include <cstdio>
#include <string>

// The whole file as bytes; "" when it cannot be read.
std::string read_file(const std::string& path);
// A new empty directory under /tmp for one test's files; its name is short enough
// that a file in it fits the save prompt's 24 characters.
std::string make_temp_dir();
// Removes the directory and everything in it.
void remove_dir(const std::string& dir);
// A stream whose reads give the first `good` bytes of `text`, then fail with EIO.
std::FILE* file_failing_after(const std::string& text, std::size_t good);
// The whole of `file`, read again from its start.
std::string read_stream(std::FILE* file);
