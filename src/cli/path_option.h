// Option values that name a file or a directory, and values that may not be empty. Without
// these checks `--keep-deck --json` would make a directory named "--json", and
// `--plot ''` would be ignored without a word.
#pragma once

#include <CLI/CLI.hpp>

// Whether "-" alone is a value: standard input or output, where the option reads or writes one.
enum class dash_means { nothing, standard_stream };

// Refuses an empty name and one that begins with "-", which is the next option rather than
// a name; "./-x" names such a file.
CLI::Validator path_value(dash_means dash);

// Refuses an empty value for every option of `mode` that takes a value.
void refuse_empty_values(CLI::App& mode);
