// A value as typed on the command line or in a CSV cell, split into its number and its
// unit, and read with messages that name it.
#pragma once

#include "station/units.h"

#include <array>
#include <cstddef>
#include <deque>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// One typed value: its number, its unit where it has one, and how a message names it:
// the option and its text ("--distance", "10mi"), or the column and the cells
// ("distance", "10 mi"). All four view texts that outlive the value (an option's string,
// a row's cells, a text kept in a typed_texts), so that reading a row copies no cell.
struct typed_value {
    std::string_view number;
    std::string_view unit; // as typed: units are told apart without regard to case
    std::string_view name;
    std::string_view given;
};

// Texts made while reading values, such as a cell in lower case, kept where the views of
// them stay put for as long as the store lives or until it is cleared.
class typed_texts {
public:
    std::string_view keep(std::string text) { return texts.emplace_back(std::move(text)); }
    void clear() { texts.clear(); }

private:
    std::deque<std::string> texts;
};

// "0.25wl" as the number and its unit: the unit is the letters at the end, the blanks
// before them dropped.
typed_value typed_with_unit(std::string_view name, std::string_view text);
// "1000@1km" as the number 1000 and the unit "km"; the unit empty when there is no "@1".
typed_value split_field(std::string_view text);

// How a message names the value: "--distance 10mi".
std::string label(const typed_value& value);

// The number of `value`, or a message in `errors` when it is missing or not a number.
std::optional<double> number_of(std::vector<std::string>& errors, const typed_value& value);

// The index of `value`'s unit among `suffixes`, or a message naming the units it may have.
// Nothing is said of a value without a number: that was told already, and "inf" is no unit.
std::optional<std::size_t> unit_index(
    std::vector<std::string>& errors, const typed_value& value, std::span<const std::string_view> suffixes);

// The unit of a station unit table that `value` was typed in, by its suffix.
template <class Unit, std::size_t count>
const Unit* unit_of(
    std::vector<std::string>& errors, const typed_value& value, const Unit* const (&units)[count])
{
    std::array<std::string_view, count> suffixes;
    for (std::size_t i = 0; i < count; ++i)
        suffixes[i] = units[i]->suffix;
    std::optional<std::size_t> index = unit_index(errors, value, suffixes);
    return index ? units[*index] : nullptr;
}

// "0.54 to 1.7", as the help and the messages give a range.
std::string range_text(value_range range);
