// A record split at its `|`s into views, and the numbers in its fields: no copies, no
// allocation once the field list has grown to the widest record.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace fcc {

// `record`'s fields into `fields`, which keeps its capacity from record to record.
void split_fields(std::string_view record, std::vector<std::string_view>& fields);

// A finite decimal number, "" and anything else none. A leading "+" is taken.
std::optional<double> field_number(std::string_view field);

// A whole number, "" and anything else none.
std::optional<std::int64_t> field_integer(std::string_view field);

} // namespace fcc
