// Where a table's columns are: by its header line (LMS, and CDBS's am_towers and
// am_augs), or by the field order CDBS is known to write.
#pragma once

#include "fcc/table_reading.h"

#include <initializer_list>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace fcc {

class am_columns {
public:
    // From a header record; throws input_error naming the first of `needed` it lacks.
    static am_columns from_header(const std::vector<std::string_view>& header, const std::string& file,
        std::initializer_list<std::string_view> needed);
    // From a known field order.
    static am_columns from_order(std::span<const std::string_view> order);

    // The column's index; the column must be one the table has.
    std::size_t at(std::string_view name) const;
    bool has(std::string_view name) const;
    std::size_t count() const { return count_; }

private:
    std::unordered_map<std::string, std::size_t> index_;
    std::size_t count_ = 0;
};

// True when a first record reads as a header line: it names `key` among its fields.
bool is_header(const std::vector<std::string_view>& fields, std::string_view key);

} // namespace fcc
