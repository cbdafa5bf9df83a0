// Where a table's columns are: by its header line (LMS, and CDBS's am_towers and
// am_augs), or by the field order CDBS is known to write.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace fcc {

class am_columns {
public:
    // From a header record of `file`.
    static am_columns from_header(const std::vector<std::string_view>& header, const std::string& file);
    // From a known field order.
    static am_columns from_order(std::span<const std::string_view> order);

    // The column's index. Throws input_error naming the file and the column when the
    // header line has none of that name.
    std::size_t at(std::string_view name) const;
    bool has(std::string_view name) const;
    std::size_t count() const { return count_; }

private:
    std::unordered_map<std::string, std::size_t> index_;
    std::size_t count_ = 0;
    std::string file_;
};

// True when a first record reads as a header line: it names `key` among its fields.
bool is_header(const std::vector<std::string_view>& fields, std::string_view key);

} // namespace fcc
