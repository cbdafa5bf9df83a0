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

// Children that write "+" to one log as they start and "-" as they end: how many started,
// and the most that ran at once.
struct runs_logged {
    int started = 0;
    int most_at_once = 0;
};
runs_logged runs_in_log(const std::string& path);
