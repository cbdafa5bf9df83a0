/*
 * Turns a typed frequency into MHz, or into a message that refuses it. The unit is settled first,
 * as typed or from `bare`, then the number, then the band. The band is held in MHz, and messages
 * convert its limits to the unit in use.
 */
#include "cases/frequency_text.h"

#include "formats/letter_case.h"
#include "formats/number_text.h"
#include "model/wavelength.h"
#include "station/units.h"

#include <cstdio>
#include <string_view>

namespace {

struct frequency_unit {
    std::string_view suffix;
    // How many of the unit make one MHz: dividing a typed number by it gives MHz, multiplying MHz
    // by it gives the unit.
    double per_mhz;
};

constexpr frequency_unit in_khz{"kHz", khz_per_mhz};
constexpr frequency_unit in_mhz{"MHz", 1.0};

std::string range_in(const frequency_unit& unit)
{
    return shortest_text(freq_range.low * unit.per_mhz) + " to " +
        shortest_text(freq_range.high * unit.per_mhz) + " " + std::string(unit.suffix);
}

// "1010 kHz (1.01 MHz)": the converted number to six figures, so that no last digit of the
// conversion shows.
std::string reading_in(double number, const frequency_unit& unit, const frequency_unit& other)
{
    char converted[32];
    std::snprintf(converted, sizeof converted, "%.6g", number / unit.per_mhz * other.per_mhz);
    return shortest_text(number) + " " + std::string(unit.suffix) + " (" + converted + " " +
        std::string(other.suffix) + ")";
}

} // namespace

std::optional<double> frequency_mhz(
    const typed_value& typed, bare_frequency bare, std::vector<std::string>& errors)
{
    const frequency_unit* unit = typed.unit.empty() ? (bare == bare_frequency::khz ? &in_khz : &in_mhz)
        : equal_in_any_case(typed.unit, "khz")      ? &in_khz
        : equal_in_any_case(typed.unit, "mhz")      ? &in_mhz
                                                    : nullptr;
    // Letters alone, "abc", are no frequency with its number left out.
    if (!unit && typed.number.empty()) {
        errors.push_back(label(typed) + " is not a number");
        return std::nullopt;
    }
    // Read before an unknown unit is refused, so a value wrong in both is refused for its number.
    std::optional<double> number = number_of(errors, typed);
    if (!number)
        return std::nullopt;
    if (!unit) {
        errors.push_back(label(typed) + " has an unknown unit: give kHz or MHz");
        return std::nullopt;
    }
    double mhz = *number / unit->per_mhz;
    if (in_range(mhz, freq_range))
        return mhz;
    std::string message = label(typed) + " is out of range: " + range_in(*unit);
    const frequency_unit& other = unit == &in_khz ? in_mhz : in_khz;
    // A bare 1010 read as MHz is out of the band, but 1010 / 1000 = 1.01 is in it, so kHz is
    // offered. A typed unit leaves nothing to ask.
    if (typed.unit.empty() && in_range(*number / other.per_mhz, freq_range))
        message += "; did you mean " + reading_in(*number, other, *unit) + "?";
    errors.push_back(message);
    return std::nullopt;
}
