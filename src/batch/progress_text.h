// The batch's progress line on a terminal's standard error.
#pragma once

#include <cstdint>
#include <string>

struct progress_count {
    std::size_t rows;          // rows done
    double seconds;            // since the batch began
    std::uint64_t bytes_read;  // of the input, so far
    std::uint64_t bytes_total; // the input's size where it is a regular file; 0 where not known
};

// "1141 rows, 912 rows/s", and where the input's size is known ", 45% of 78.6 MB, 12 s left".
std::string progress_text(const progress_count& count);
