#include "fcc/fields.h"

#include "formats/blanks.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace fcc {

// A plain loop: the fields are a few bytes each, too short for memchr to pay for its call.
void split_fields(std::string_view record, std::vector<std::string_view>& fields)
{
    fields.clear();
    std::size_t start = 0;
    for (std::size_t at = 0; at < record.size(); ++at)
        if (record[at] == '|') {
            fields.emplace_back(record.data() + start, at - start);
            start = at + 1;
        }
    fields.emplace_back(record.data() + start, record.size() - start);
}

namespace {

// The field without its blanks and a leading "+", which from_chars does not take.
std::string_view number_text(std::string_view field)
{
    field = without_blanks_around(field);
    if (field.size() > 1 && field[0] == '+' && field[1] != '-')
        field.remove_prefix(1);
    return field;
}

} // namespace

std::optional<double> field_number(std::string_view field)
{
    field = number_text(field);
    if (field.empty())
        return std::nullopt;
    double value = 0;
    auto [stop, ec] =
        std::from_chars(field.data(), field.data() + field.size(), value, std::chars_format::fixed);
    if (ec != std::errc() || stop != field.data() + field.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<std::int64_t> field_integer(std::string_view field)
{
    field = number_text(field);
    if (field.empty())
        return std::nullopt;
    std::int64_t value = 0;
    auto [stop, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
    if (ec != std::errc() || stop != field.data() + field.size())
        return std::nullopt;
    return value;
}

} // namespace fcc
