/*
 * Splits a typed text into number and unit without judging either, then reads each part on
 * request, adding at most one message for each fault. A value is split by typed_with_unit or
 * split_field; number_of and unit_index can then both be called on it, as unit_index keeps quiet
 * where number_of has already complained.
 */
#include "cases/typed_value.h"

#include "formats/letter_case.h"
#include "formats/number_text.h"
#include "formats/visible_text.h"

namespace {

bool is_letter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

} // namespace

typed_value typed_with_unit(std::string_view name, std::string_view text)
{
    // Scans back from the end, so only the last run of letters is the unit: "1e5" stays a whole
    // number, while "inf" becomes a unit with no number.
    std::size_t letters = text.size();
    while (letters > 0 && is_letter(text[letters - 1]))
        --letters;
    std::size_t number_end = letters;
    while (number_end > 0 && (text[number_end - 1] == ' ' || text[number_end - 1] == '\t'))
        --number_end;
    return {text.substr(0, number_end), text.substr(letters), name, text};
}

typed_value split_field(std::string_view text)
{
    typed_value value{text, "", "--field", text};
    std::size_t at = text.find('@');
    if (at == std::string_view::npos)
        return value;
    value.number = text.substr(0, at);
    // Not "at 1": the unit is kept whole, "@" and all, so that it is refused as typed.
    bool at_one = text.size() - at > 2 && text[at + 1] == '1';
    value.unit = text.substr(at_one ? at + 2 : at);
    return value;
}

std::string label(const typed_value& value)
{
    return std::string(value.name) + " " + visible_text(value.given);
}

std::optional<double> number_of(std::vector<std::string>& errors, const typed_value& value)
{
    double number;
    // Both parts empty means nothing was typed but blanks at most; a unit alone, as in "km", gets
    // the next message instead.
    if (value.number.empty() && value.unit.empty()) {
        errors.push_back(std::string(value.name) + " is missing");
        return std::nullopt;
    }
    if (value.number.empty()) {
        errors.push_back(label(value) + " has no number");
        return std::nullopt;
    }
    if (!read_decimal(value.number, &number)) {
        errors.push_back(label(value) + " is not a number");
        return std::nullopt;
    }
    return number;
}

std::optional<std::size_t> unit_index(
    std::vector<std::string>& errors, const typed_value& value, std::span<const std::string_view> suffixes)
{
    // An empty suffix in the list would match a value typed without a unit.
    for (std::size_t i = 0; i < suffixes.size(); ++i)
        if (equal_in_any_case(value.unit, suffixes[i]))
            return i;
    // A value without a number was told already, and one whose number is not a number
    // too: one fault, one message.
    double number;
    if (value.number.empty() || !read_decimal(value.number, &number))
        return std::nullopt;
    std::string choices;
    for (std::size_t i = 0; i < suffixes.size(); ++i) {
        // Three suffixes read as "a, b or c", two as "a or b".
        choices += (i == 0 ? "" : i + 1 == suffixes.size() ? " or " : ", ");
        choices += suffixes[i];
    }
    errors.push_back(label(value) +
        (value.unit.empty() ? " has no unit: give " : " has an unknown unit: give ") + choices);
    return std::nullopt;
}

std::string range_text(value_range range)
{
    return shortest_text(range.low) + " to " + shortest_text(range.high);
}
