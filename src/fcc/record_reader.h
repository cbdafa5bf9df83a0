// The records of a table file, one at a time, each a view of the reader's buffer until
// the next: lines for the ASR's files, `|^|`-ended records for LMS and CDBS.
#pragma once

#include "fcc/byte_stream.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fcc {

enum class record_end {
    line,       // LF or CR LF; a blank line is no record
    caret_mark, // `|^|` wherever the line breaks fall; CR and LF inside are dropped
};

// The longest record read: far beyond any real one, far below what would exhaust memory.
constexpr std::size_t record_limit = 1 << 20;

class record_reader {
public:
    record_reader(byte_stream& stream, std::string file, record_end end);

    // The next record without its end, and the line it starts on; false at the end of
    // the file. Throws input_error for a record past record_limit, naming its line.
    // A last `|^|` record cut short comes back with `complete` false.
    bool next(std::string_view& record, std::uint64_t& line, bool& complete);

private:
    bool fill();
    bool next_line(std::string_view& record);
    bool next_marked(std::string_view& record, bool& complete);

    byte_stream& stream_;
    std::string file_;
    record_end end_;
    std::vector<char> buffer_;
    std::size_t start_ = 0;   // the next record's first byte in buffer_
    std::size_t size_ = 0;    // bytes held in buffer_
    std::size_t scanned_ = 0; // bytes past start_ already searched for the end
    bool at_end_ = false;
    std::uint64_t line_ = 1;         // the line start_ is on
    std::uint64_t lines_passed_ = 0; // line ends inside and after the record handed out last
    std::string joined_;             // a marked record with its line breaks taken out
};

} // namespace fcc
