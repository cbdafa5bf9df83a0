/*
 * Splits typed text into a number part and a unit part without judging either, then reads the
 * parts on request. The readers append to the caller's error list and return nothing on failure,
 * so several values can be read before all the messages are shown together.
 */
#include "cli/typed_value.h"

#include "cli/number_text.h"
#include "cli/visible_text.h"

#include <cctype>

namespace {

// The cast to unsigned char is needed because tolower is undefined for negative values, which a
// plain char may hold.
std::string lower_case(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

// Works backwards from the end, so "10 mi" gives "10" and "mi", while "1e5" keeps its inner letter
// and has no unit. Text made only of letters, such as "inf", becomes a unit with an empty number.
typed_value typed_with_unit(const std::string& name, const std::string& text)
{
    std::size_t letters = text.size();
    while (letters > 0 && std::isalpha(static_cast<unsigned char>(text[letters - 1])))
        --letters;
    std::size_t number_end = letters;
    while (number_end > 0 && (text[number_end - 1] == ' ' || text[number_end - 1] == '\t'))
        --number_end;
    return {text.substr(0, number_end), lower_case(text.substr(letters)), name, text};
}

// Without "@" the whole text is the number. "1000@km" keeps the sign in its unit, "@km", so it
// differs from the "km" of "1000@1km".
typed_value split_field(const std::string& text)
{
    typed_value value{text, "", "--field", text};
    std::size_t at = text.find('@');
    if (at == std::string::npos)
        return value;
    value.number = text.substr(0, at);
    std::string unit = text.substr(at + 1);
    value.unit = lower_case(unit.size() > 1 && unit[0] == '1' ? unit.substr(1) : "@" + unit);
    return value;
}

std::string label(const typed_value& value)
{
    return value.name + " " + visible_text(value.given);
}

std::optional<double> number_of(std::vector<std::string>& errors, const typed_value& value)
{
    double number;
    if (value.number.empty() && value.unit.empty()) {
        errors.push_back(value.name + " is missing");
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
    std::vector<std::string>& errors, const typed_value& value, std::span<const char* const> suffixes)
{
    for (std::size_t i = 0; i < suffixes.size(); ++i)
        if (value.unit == suffixes[i])
            return i;
    // A value without a number was told already, and one whose number is not a number
    // too: one fault, one message.
    double number;
    if (value.number.empty() || !read_decimal(value.number, &number))
        return std::nullopt;
    // Three suffixes a, b and c read "a, b or c"; two read "a or b".
    std::string choices;
    for (std::size_t i = 0; i < suffixes.size(); ++i) {
        choices += (i == 0 ? "" : i + 1 == suffixes.size() ? " or " : ", ");
        choices += suffixes[i];
    }
    errors.push_back(label(value) +
        (value.unit.empty() ? " has no unit: give " : " has an unknown unit: give ") + choices);
    return std::nullopt;
}
