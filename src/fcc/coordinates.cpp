/*
 * Joins the four text fields of a coordinate into one signed number of degrees. The checks run
 * from blank parts to numbers, then the hemisphere letter, then ranges, and the first to fail
 * reports the record and ends the call, so one coordinate gives at most one report.
 */
#include "fcc/coordinates.h"

#include "fcc/fields.h"
#include "formats/blanks.h"

#include <string>

namespace fcc {

std::optional<double> degrees_of(std::string_view degrees, std::string_view minutes, std::string_view seconds,
    std::string_view hemisphere, char positive, char negative, double limit, table_reading& reading,
    std::uint64_t line, std::string_view name)
{
    const std::string label(name);
    const std::string_view parts[] = {degrees, minutes, seconds, hemisphere};
    const char* part_names[] = {"_degrees", "_minutes", "_seconds", "_direction"};
    for (int i = 0; i < 4; ++i)
        if (without_blanks_around(parts[i]).empty()) {
            reading.skip(line, skip_cause::missing_coordinate, label + part_names[i] + " blank");
            return std::nullopt;
        }
    std::optional<double> d = field_number(degrees);
    std::optional<double> m = field_number(minutes);
    std::optional<double> s = field_number(seconds);
    for (int i = 0; i < 3; ++i) {
        // Follows the order of part_names, so the message names the part that failed.
        const std::optional<double>& part = i == 0 ? d : i == 1 ? m : s;
        if (!part) {
            reading.skip(line, skip_cause::not_a_number, field_detail(label + part_names[i], parts[i]));
            return std::nullopt;
        }
    }
    std::string_view letter = without_blanks_around(hemisphere);
    if (letter.size() != 1 || (letter[0] != positive && letter[0] != negative)) {
        reading.skip(line, skip_cause::not_a_number, field_detail(label + "_direction", hemisphere));
        return std::nullopt;
    }
    // 40 30 36 gives 40 + 0.5 + 0.01 = 40.51, returned as -40.51 for the negative letter.
    double value = *d + *m / 60 + *s / 3600;
    // The limit applies to the sum: with 90, 90 0 0 passes and 90 0 1 does not.
    if (*d < 0 || *m < 0 || *m >= 60 || *s < 0 || *s >= 60 || value > limit) {
        reading.skip(line, skip_cause::out_of_range,
            field_detail(label,
                std::string(without_blanks_around(degrees)) + " " +
                    std::string(without_blanks_around(minutes)) + " " +
                    std::string(without_blanks_around(seconds))) +
                " past the range of degrees, minutes and seconds");
        return std::nullopt;
    }
    return letter[0] == negative ? -value : value;
}

} // namespace fcc
