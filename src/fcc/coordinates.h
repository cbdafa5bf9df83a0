// A latitude or longitude as the FCC's tables give it: degrees, minutes, seconds and a
// hemisphere letter, each in a field of its own.
#pragma once

#include "fcc/table_reading.h"

#include <optional>
#include <string_view>

namespace fcc {

// Signed decimal degrees, `negative` (S or W) below zero; none, with the record skipped,
// when a part is blank, not a number, or out of range (minutes and seconds under 60,
// degrees up to `limit`).
std::optional<double> degrees_of(std::string_view degrees, std::string_view minutes, std::string_view seconds,
    std::string_view hemisphere, char positive, char negative, double limit, table_reading& reading,
    std::uint64_t line, std::string_view name);

} // namespace fcc
