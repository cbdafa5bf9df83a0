#include "cli/mom_flags.h"

#include "cli/number_text.h"

#include <CLI/CLI.hpp>

namespace {

bool read_metres(const std::string& text, double* metres)
{
    return read_decimal(text, metres) && *metres > 0.0;
}

} // namespace

void mom_flags_add_wire(CLI::App& mode, mom_flags& flags, CLI::Option* mom)
{
    const char* with_mom = mom ? " (with --mom)" : "";
    CLI::Option* radius = mode.add_option("--radius", flags.radius,
        std::string("the structure's radius in m for the moment method; 0.5 without it") + with_mom);
    radius->type_name("M");
    CLI::Option* keep = mode.add_option("--keep-deck", flags.keep_deck,
        std::string("keep the nec2c decks and outputs in DIR (made when it is not there)") + with_mom);
    keep->type_name("DIR");
    if (mom) {
        radius->needs(mom);
        keep->needs(mom);
    }
}

void mom_flags_add(CLI::App& mode, mom_flags& flags)
{
    CLI::Option* mom = mode.add_flag(
        "--mom", flags.on, "add the moment-method cross-check (nec2c): grounded, insulated and tuned base");
    mom_flags_add_wire(mode, flags, mom);
}

std::string mom_flags_read(const mom_flags& flags, mom_settings& settings)
{
    if (!flags.radius.empty() && !read_metres(flags.radius, &settings.radius_m))
        return "--radius " + flags.radius + " is not a positive number of metres";
    if (!flags.am_radius.empty() && !read_metres(flags.am_radius, &settings.am_radius_m))
        return "--am-radius " + flags.am_radius + " is not a positive number of metres";
    // Checked now, so that a directory the decks cannot be kept in is said once, not once a run.
    std::string refused;
    if (!flags.keep_deck.empty())
        settings.keep_deck = deck_keeper_open(flags.keep_deck, refused);
    // Looked for once, before the first structure: without it no run starts, and the modes say
    // so once.
    std::string missing = nec_run_find(nec_run_options{}.program);
    if (!missing.empty())
        nec_run_gate_stop(*settings.gate, missing);
    return refused;
}
