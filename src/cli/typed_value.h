// A value as typed on the command line or in a CSV cell, split into its number and its
// unit, and read with messages that name it.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

// One typed value: its number, its unit where it has one, and how a message names it:
// the option and its text ("--distance", "10mi"), or the column and the cells
// ("distance", "10 mi").
struct typed_value {
    std::string number;
    std::string unit;
    std::string name;
    std::string given;
};

// "0.25wl" as the number and its unit: the unit is the letters at the end, in lower case,
// the blanks before them dropped.
typed_value typed_with_unit(const std::string& name, const std::string& text);
// "1000@1km" as the number 1000 and the unit "km"; the unit empty when there is no "@1".
typed_value split_field(const std::string& text);

// How a message names the value: "--distance 10mi".
std::string label(const typed_value& value);

// The number of `value`, or a message in `errors` when it is missing or not a number.
std::optional<double> number_of(std::vector<std::string>& errors, const typed_value& value);

// The index of `value`'s unit among `suffixes`, or a message naming the units it may have.
// Nothing is said of a value without a number: that was told already, and "inf" is no unit.
std::optional<std::size_t> unit_index(
    std::vector<std::string>& errors, const typed_value& value, std::span<const char* const> suffixes);

// The unit of a station unit table that `value` was typed in, by its suffix.
template <class Unit, std::size_t count>
const Unit* unit_of(
    std::vector<std::string>& errors, const typed_value& value, const Unit* const (&units)[count])
{
    std::array<const char*, count> suffixes;
    for (std::size_t i = 0; i < count; ++i)
        suffixes[i] = units[i]->suffix;
    std::optional<std::size_t> index = unit_index(errors, value, suffixes);
    return index ? units[*index] : nullptr;
}
