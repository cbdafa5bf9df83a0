// The station and structure options that more than one mode takes: --field, --freq,
// --height, --distance and --efficiency, as typed.
#pragma once

#include "cases/structure_case.h"
#include "station/units.h"

#include <string>
#include <string_view>

namespace CLI {
class App;
class Option;
}

struct station_flags {
    std::string field, freq, height, distance, efficiency;
};

// Which of the shared options a mode takes, and which of them it requires.
struct station_flag_set {
    bool height = false;
    bool distance_required = false;
};

void station_flags_add(CLI::App& mode, station_flags& flags, station_flag_set set);

// --freq, required, as every mode that takes it shows it.
CLI::Option* station_flags_add_freq(CLI::App& mode, std::string& freq);

// The values given, each named by its option; one not given stays empty.
typed_structure station_flags_typed(const station_flags& flags);

// "40.0,-75.0" as a latitude and a longitude, both named by the option and its whole text.
void split_position(std::string_view name, std::string_view text, typed_value& lat, typed_value& lon);
// Empty, or with the comma of LAT,LON.
bool is_position(const std::string& text);
