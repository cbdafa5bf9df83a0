#include "fcc/fields.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace fcc {

void split_fields(std::string_view record, std::vector<std::string_view>& fields)
{
    fields.clear();
    const char* at = record.data();
    const char* end = at + record.size();
    for (;;) {
        const char* bar = static_cast<const char*>(std::memchr(at, '|', static_cast<std::size_t>(end - at)));
        if (!bar) {
            fields.emplace_back(at, static_cast<std::size_t>(end - at));
            return;
        }
        fields.emplace_back(at, static_cast<std::size_t>(bar - at));
        at = bar + 1;
    }
}

std::string_view trimmed(std::string_view field)
{
    std::size_t first = field.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return field.substr(first, field.find_last_not_of(' ') - first + 1);
}

namespace {

// The field without its blanks and a leading "+", which from_chars does not take.
std::string_view number_text(std::string_view field)
{
    field = trimmed(field);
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
    auto [stop, ec] = std::from_chars(field.data(), field.data() + field.size(), value, std::chars_format::fixed);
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
