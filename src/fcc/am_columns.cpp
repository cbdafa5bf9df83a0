#include "fcc/am_columns.h"

#include "fcc/fields.h"
#include "fcc/names.h"

#include <string>

namespace fcc {

namespace {

std::string lower_case(std::string_view text)
{
    std::string lower(trimmed(text));
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

} // namespace

am_columns am_columns::from_header(const std::vector<std::string_view>& header, const std::string& file,
    std::initializer_list<std::string_view> needed)
{
    am_columns columns;
    columns.count_ = header.size();
    for (std::size_t i = 0; i < header.size(); ++i)
        columns.index_.emplace(lower_case(header[i]), i);
    for (std::string_view name : needed)
        if (!columns.has(name))
            throw input_error(name_text(file) + ": its header line has no column " + std::string(name) +
                ", which KELMOVIX needs");
    return columns;
}

am_columns am_columns::from_order(std::span<const std::string_view> order)
{
    am_columns columns;
    for (std::string_view name : order)
        columns.index_.emplace(std::string(name), columns.count_++);
    return columns;
}

std::size_t am_columns::at(std::string_view name) const
{
    return index_.at(std::string(name));
}

bool am_columns::has(std::string_view name) const
{
    return index_.count(std::string(name)) > 0;
}

bool is_header(const std::vector<std::string_view>& fields, std::string_view key)
{
    for (std::string_view field : fields)
        if (lower_case(field) == key)
            return true;
    return false;
}

} // namespace fcc
