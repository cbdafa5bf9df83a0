// What every table's reader does with a record that does not fit: skip it, say where,
// and refuse the file when none of its first records fits, for then it is another file.
#pragma once

#include "fcc/records.h"

#include <initializer_list>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace fcc {

class table_reading {
public:
    // `expected`: a name for messages ("the ASR's RA.dat"); `counts`: the field counts its layouts have.
    table_reading(
        std::string file, std::string expected, std::set<std::size_t> counts, read_summary& summary);

    // True when the record has one of the counts; otherwise it is skipped. Throws
    // input_error when the first records have all been of another count.
    bool fits(const std::vector<std::string_view>& fields, std::uint64_t line);

    void skip(std::uint64_t line, skip_cause cause, std::string detail);

    // Throws input_error when the file had records and none fitted.
    void finish() const;

    const std::string& file() const { return file_; }

private:
    std::string refusal(std::size_t count) const;

    std::string file_;
    std::string expected_;
    std::set<std::size_t> counts_;
    read_summary& summary_;
    std::uint64_t records_ = 0;
    std::uint64_t fitted_ = 0;
    std::size_t first_count_ = 0;
};

// A field's name and text for a skipped record's detail: `overall_height "12x"`.
std::string field_detail(std::string_view name, std::string_view field);

} // namespace fcc
