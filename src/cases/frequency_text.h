// A station's frequency as typed: "1010kHz", "1.01MHz", or a bare number in the unit of its
// option or column, and the messages that refuse it.
#pragma once

#include "cases/typed_value.h"

#include <optional>
#include <string>
#include <vector>

// What a frequency typed without a unit is in: MHz on the command line and in freq_mhz, kHz in
// the batch's freq_khz column.
enum class bare_frequency { mhz, khz };

// The frequency in MHz, within the band, or a message in `errors` naming the range in the unit
// typed. A bare number out of the band that is in it in the other unit is refused with that
// reading as a question, never taken: "did you mean 1010 kHz (1.01 MHz)?".
std::optional<double> frequency_mhz(
    const typed_value& typed, bare_frequency bare, std::vector<std::string>& errors);
