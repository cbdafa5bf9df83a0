#include "cli/station_flags.h"

#include "cli/number_text.h"
#include "cli/typed_value.h"

#include <CLI/CLI.hpp>

namespace {

typed_value plain(const std::string& name, const std::string& text)
{
    return {text, "", name, text};
}

} // namespace

void station_flags_add(CLI::App& mode, station_flags& flags, station_flag_set set)
{
    mode.add_option(
            "--field", flags.field, "effective field toward the structure: VALUE@1km or VALUE@1mi (mV/m)")
        ->required();
    mode.add_option("--freq", flags.freq, "frequency in MHz, " + range_text(freq_range))->required();
    if (set.height)
        mode.add_option("--height", flags.height, "structure height with wl, ft, m or deg")->required();
    CLI::Option* distance =
        mode.add_option("--distance", flags.distance, "distance to the structure with mi, ft, km or m");
    if (set.distance_required)
        distance->required();
    mode.add_option("--efficiency", flags.efficiency,
            "efficiency of the structure as a radiator, " + range_text(effect_range))
        ->required();
}

typed_structure station_flags_typed(const station_flags& flags)
{
    typed_structure typed;
    typed.field = split_field(flags.field);
    typed.freq = plain("--freq", flags.freq);
    if (!flags.height.empty())
        typed.height = typed_with_unit("--height", flags.height);
    if (!flags.distance.empty())
        typed.distance = typed_with_unit("--distance", flags.distance);
    typed.efficiency = plain("--efficiency", flags.efficiency);
    return typed;
}

std::string range_text(value_range range)
{
    return shortest_text(range.low) + " to " + shortest_text(range.high);
}
