/*
 * Maps column names to field indexes, either from a header record, whose names go through
 * lower_trimmed, or from a fixed order taken as written. Lookups compare the name exactly, so
 * callers ask in lower case.
 */
#include "fcc/am_columns.h"

#include "fcc/records.h"
#include "formats/letter_case.h"
#include "formats/visible_text.h"

namespace fcc {

am_columns am_columns::from_header(const std::vector<std::string_view>& header, const std::string& file)
{
    am_columns columns;
    columns.count_ = header.size();
    columns.file_ = file;
    // emplace keeps the first index when a name is repeated, while count_ still counts both
    // fields.
    for (std::size_t i = 0; i < header.size(); ++i)
        columns.index_.emplace(lower_trimmed(header[i]), i);
    return columns;
}

am_columns am_columns::from_order(std::span<const std::string_view> order)
{
    am_columns columns;
    // The post-increment gives the first name index 0 and leaves count_ equal to the length of the
    // order.
    for (std::string_view name : order)
        columns.index_.emplace(std::string(name), columns.count_++);
    return columns;
}

std::size_t am_columns::at(std::string_view name) const
{
    auto found = index_.find(std::string(name));
    if (found == index_.end())
        throw input_error(visible_text(file_, message_limit) + ": its header line has no column " +
            std::string(name) + ", which KELMOVIX needs");
    return found->second;
}

bool am_columns::has(std::string_view name) const
{
    return index_.count(std::string(name)) > 0;
}

bool is_header(const std::vector<std::string_view>& fields, std::string_view key)
{
    for (std::string_view field : fields)
        if (lower_trimmed(field) == key)
            return true;
    return false;
}

} // namespace fcc
