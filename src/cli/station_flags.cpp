/*
 * Binds the shared station and structure options to strings of a station_flags, and turns those
 * strings into a typed_structure once CLI11 has parsed. CLI11 holds references to the strings, so
 * the flags object must outlive the parse, and station_flags_typed has nothing to work on before
 * it. No number is judged here.
 */
#include "cli/station_flags.h"

#include "cases/typed_value.h"
#include "formats/blanks.h"
#include "formats/number_text.h"

#include <CLI/CLI.hpp>

namespace {

typed_value plain(std::string_view name, std::string_view text)
{
    return {text, "", name, text};
}

} // namespace

void station_flags_add(CLI::App& mode, station_flags& flags, station_flag_set set)
{
    mode.add_option("--field", flags.field, "effective field toward the structure in mV/m at 1 km or 1 mile")
        ->type_name("VALUE@1km|VALUE@1mi")
        ->required();
    station_flags_add_freq(mode, flags.freq);
    if (set.height)
        mode.add_option("--height", flags.height,
                "structure height: a number with wl, ft, m or deg (0.25wl, 250ft, 90deg)")
            ->type_name("HEIGHT")
            ->required();
    CLI::Option* distance = mode.add_option(
        "--distance", flags.distance, "distance to the structure: a number with mi, ft, km or m (1km)");
    distance->type_name("DISTANCE");
    if (set.distance_required)
        distance->required();
    mode.add_option("--efficiency", flags.efficiency,
            "efficiency of the structure as a radiator, " + range_text(effect_range))
        ->type_name("FRACTION")
        ->required();
}

CLI::Option* station_flags_add_freq(CLI::App& mode, std::string& freq)
{
    return mode
        .add_option("--freq", freq,
            "frequency with kHz or MHz (1010kHz, 1.01MHz), a bare number in MHz; " + range_text(freq_range) +
                " MHz")
        ->type_name("FREQ")
        ->required();
}

typed_structure station_flags_typed(const station_flags& flags)
{
    typed_structure typed;
    typed.field = split_field(flags.field);
    typed.freq = typed_with_unit("--freq", flags.freq);
    // An option that was not given leaves its string empty, and typed.height then keeps its
    // default; the required options need no such test.
    if (!flags.height.empty())
        typed.height = typed_with_unit("--height", flags.height);
    if (!flags.distance.empty())
        typed.distance = typed_with_unit("--distance", flags.distance);
    typed.efficiency = plain("--efficiency", flags.efficiency);
    return typed;
}

// Maps copy positions as "40.0, -75.0": the blanks around the numbers are dropped.
void split_position(std::string_view name, std::string_view text, typed_value& lat, typed_value& lon)
{
    // For "40.0, -75.0" the comma is at 4, which gives "40.0" and "-75.0". Without a comma, find
    // gives npos: the whole text becomes lat and lon is empty. Only the first comma splits, so
    // "1,2,3" leaves "2,3" as lon.
    std::size_t comma = text.find(',');
    lat = {without_blanks_around(text.substr(0, comma)), "", name, text};
    lon = {
        comma == std::string_view::npos ? "" : without_blanks_around(text.substr(comma + 1)), "", name, text};
}

bool is_position(const std::string& text)
{
    // Looks for the comma alone, so "a,b" passes too.
    return text.empty() || text.find(',') != std::string::npos;
}
