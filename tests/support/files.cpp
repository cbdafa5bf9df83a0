/*
 * Gives tests whole-file reads, temporary directories, a stream that fails on demand and a count
 * of logged child runs; the caller closes the streams and removes the directories.
 */
#include "support/files.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <stdlib.h>

std::string read_file(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::string make_temp_dir()
{
    // An array rather than a pointer to a literal, because mkdtemp writes the chosen name over the
    // X's.
    char pattern[] = "/tmp/kx-XXXXXX";
    if (!mkdtemp(pattern))
        throw std::runtime_error("cannot make a temporary directory");
    return pattern;
}

void remove_dir(const std::string& dir)
{
    std::filesystem::remove_all(dir);
}

std::FILE* file_failing_after(const std::string& text, std::size_t good)
{
    struct source {
        std::string text;
        std::size_t at, good;
    };
    cookie_io_functions_t io{};
    io.read = [](void* cookie, char* buffer, std::size_t size) -> ssize_t {
        source* s = static_cast<source*>(cookie);
        if (s->at == s->good) {
            errno = EIO;
            return -1;
        }
        // Stops short at the failure point: with good at 3, a read of 4096 gives 3 bytes and the
        // next one fails. good must not exceed the text's length, or the copy runs past it.
        std::size_t n = std::min(size, s->good - s->at);
        std::memcpy(buffer, s->text.data() + s->at, n);
        s->at += n;
        return static_cast<ssize_t>(n);
    };
    io.close = [](void* cookie) {
        // The stream owns its source, which is freed when the stream is closed.
        delete static_cast<source*>(cookie);
        return 0;
    };
    return fopencookie(new source{text, 0, good}, "rb", io);
}

std::string read_stream(std::FILE* file)
{
    std::string text;
    std::rewind(file);
    char block[4096];
    std::size_t got;
    while ((got = std::fread(block, 1, sizeof block, file)) > 0)
        text.append(block, got);
    return text;
}

runs_logged runs_in_log(const std::string& path)
{
    std::ifstream in(path);
    runs_logged runs;
    // The log "+ + - +" gives 3 started and 2 at once. Marks need white space between them, as any
    // word other than "+" counts as an end.
    int running = 0;
    for (std::string mark; in >> mark;) {
        running += mark == "+" ? 1 : -1;
        runs.started += mark == "+";
        runs.most_at_once = std::max(runs.most_at_once, running);
    }
    return runs;
}
