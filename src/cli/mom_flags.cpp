/*
 * Adds the moment-method options to a mode and, after parsing, turns their texts into
 * mom_settings. The adding functions are separate so that a mode can take only the groups it
 * needs, with or without a --mom switch to depend on. CLI11 enforces which options need or exclude
 * each other; the reading function checks the values and the remaining combinations. It also
 * prepares the deck directory and looks for the solver, so both are settled before the first
 * structure is run.
 */
#include "cli/mom_flags.h"

#include "cli/path_option.h"
#include "formats/number_text.h"
#include "formats/visible_text.h"

#include <CLI/CLI.hpp>
#include <cmath>
#include <utility>

namespace {

// Zero and negative numbers are refused. The target may already be overwritten then, so callers
// must stop at a false return.
bool read_metres(const std::string& text, double* metres)
{
    return read_decimal(text, metres) && *metres > 0.0;
}

} // namespace

// `mom` is null for a mode without a --mom switch: the help then leaves out "(with --mom)" and no
// option depends on it.
void mom_flags_add_wire(CLI::App& mode, mom_flags& flags, CLI::Option* mom)
{
    std::string with_mom = mom ? " (with --mom)" : "";
    CLI::Option* radius = mode.add_option("--radius", flags.radius,
        "the structure's radius in m for the moment method; 0.5 without it" + with_mom);
    radius->type_name("M");
    CLI::Option* width = mode.add_option("--face-width", flags.face_width,
        "a lattice structure's face width in m, in place of --radius" + with_mom);
    // The exclusion works both ways, so at most one of the two sets the structure's radius in
    // mom_flags_read.
    width->type_name("W")->excludes(radius);
    CLI::Option* faces =
        mode.add_option("--faces", flags.faces, "the lattice's faces, 3 or 4; 3 without it" + with_mom);
    faces->type_name("3|4");
    CLI::Option* loss = mode.add_option("--base-loss", flags.base_loss,
        "a series loss resistance in ohms at the structure's grounded base; 0 without it" + with_mom);
    loss->type_name("OHMS");
    CLI::Option* coil = mode.add_option("--coil-q", flags.coil_q,
        "the detuning coil's or capacitor's Q, its loss |X|/Q in series; lossless without it" + with_mom);
    coil->type_name("Q");
    CLI::Option* keep = mode.add_option("--keep-deck", flags.keep_deck,
        "keep the nec2c decks and outputs in DIR (made when it is not there)" + with_mom);
    keep->type_name("DIR")->check(path_value(dash_means::nothing));
    if (mom)
        for (CLI::Option* option : {radius, width, faces, loss, coil, keep})
            option->needs(mom);
}

// `tower` must not be null, as its name goes into the help texts; `used` is put into them after
// "in m" and may be empty.
void mom_flags_add_am_wire(CLI::App& mode, mom_flags& flags, CLI::Option* tower, const std::string& used)
{
    std::string where = used.empty() ? "" : " " + used;
    std::string with = " (with " + tower->get_name() + ")";
    CLI::Option* radius = mode.add_option(
        "--am-radius", flags.am_radius, "the AM tower's radius in m" + where + "; 0.5 without it" + with);
    radius->type_name("M");
    CLI::Option* width = mode.add_option("--am-face-width", flags.am_face_width,
        "the AM tower's face width in m" + where + ", in place of --am-radius" + with);
    width->type_name("W")->excludes(radius);
    mode.add_option(
            "--am-faces", flags.am_faces, "the AM tower's lattice faces, 3 or 4; --faces without it" + with)
        ->type_name("3|4");
    // Kept for mom_flags_am_problem, which asks after parsing whether the tower was given; no
    // needs() is set on these options here.
    flags.am_tower = tower;
}

void mom_flags_add_skirt(CLI::App& mode, mom_flags& flags, CLI::Option* mom)
{
    std::string with_mom = mom ? " (with --mom)" : "";
    CLI::Option* wires = mode.add_option("--skirt-wires", flags.skirt_wires,
        "a detuning skirt on the grounded structure: 3 or 4 wires, or 1 detuning wire" + with_mom);
    wires->type_name("N");
    CLI::Option* offset = mode.add_option(
        "--skirt-offset", flags.skirt_offset, "the distance from the structure's axis to the skirt's wires, in m");
    CLI::Option* face_offset = mode.add_option("--skirt-face-offset", flags.skirt_face_offset,
        "the distance from the lattice's faces to the skirt's wires, in m, with --face-width and --faces; "
        "in place of --skirt-offset");
    CLI::Option* bottom =
        mode.add_option("--skirt-bottom", flags.skirt_bottom, "the height of the skirt's ring, in m");
    CLI::Option* top = mode.add_option("--skirt-top", flags.skirt_top,
        "the height of the skirt's bond to the structure, in m; found without it");
    CLI::Option* reactance = mode.add_option("--skirt-reactance", flags.skirt_reactance,
        "the skirt's reactance between ring and base in ohms, to re-check it; found without it");
    for (CLI::Option* option : {offset, face_offset, bottom, top})
        option->type_name("M");
    reactance->type_name("OHM");
    // The other skirt options need only --skirt-wires. As that one needs --mom where the mode has
    // it, they depend on --mom through it.
    for (CLI::Option* option : {offset, face_offset, bottom, top, reactance})
        option->needs(wires);
    if (mom)
        wires->needs(mom);
}

void mom_flags_add_also(CLI::App& mode, mom_flags& flags, CLI::Option* mom)
{
    CLI::Option* also = mode.add_option("--also-freq", flags.also_freq,
        "another station's frequency near the structure, MHz, repeatable: its detuning reactance "
        "and a network for both");
    also->type_name("MHZ");
    if (mom)
        also->needs(mom);
}

// --mom is added first because the three groups take its option pointer as their condition.
void mom_flags_add(CLI::App& mode, mom_flags& flags)
{
    CLI::Option* mom = mode.add_flag(
        "--mom", flags.on, "add the moment-method cross-check (nec2c): grounded, insulated and tuned base");
    mom_flags_add_wire(mode, flags, mom);
    mom_flags_add_skirt(mode, flags, mom);
    mom_flags_add_also(mode, flags, mom);
}

// Returns the first AM tower option that was given without its tower, or "". A mode that never
// called mom_flags_add_am_wire has a null am_tower and passes unchecked.
std::string mom_flags_am_problem(const mom_flags& flags)
{
    if (flags.am_tower && !flags.am_tower->count()) {
        const std::pair<const char*, const std::string*> tower_options[] = {{"--am-radius", &flags.am_radius},
            {"--am-face-width", &flags.am_face_width}, {"--am-faces", &flags.am_faces}};
        for (const auto& [name, text] : tower_options)
            if (!text->empty())
                return std::string(name) + " " + visible_text(*text) + " is the AM tower's wire: it needs " +
                    flags.am_tower->get_name();
    }
    return "";
}

// Returns the first problem found, or "". Settings whose option is missing keep their defaults,
// and after a problem they may be half filled, so the caller must not use them.
std::string mom_flags_read(const mom_flags& flags, mom_settings& settings)
{
    if (!flags.radius.empty() && !read_metres(flags.radius, &settings.radius_m))
        return "--radius " + visible_text(flags.radius) + " is not a positive number of metres";
    // The origin is recorded beside the radius; a face width replaces both further down.
    if (!flags.radius.empty())
        settings.radius_from = "as given";
    if (!flags.am_radius.empty() && !read_metres(flags.am_radius, &settings.am_radius_m))
        return "--am-radius " + visible_text(flags.am_radius) + " is not a positive number of metres";
    if (!flags.am_radius.empty())
        settings.am_radius_from = "as given";
    std::string misplaced = mom_flags_am_problem(flags);
    if (!misplaced.empty())
        return misplaced;
    int faces = 3;
    if (!flags.faces.empty() && !read_faces(flags.faces, faces))
        return "--faces " + visible_text(flags.faces) + " is not a lattice's count of faces: give 3 or 4";
    // --faces serves either lattice, so one of the two face widths is enough; without any it would
    // have no effect.
    if (!flags.faces.empty() && flags.face_width.empty() && flags.am_face_width.empty())
        return "--faces needs --face-width or --am-face-width";
    // The tower starts from the structure's count: --faces 4 alone gives 4 for both, --faces 4
    // with --am-faces 3 gives the tower 3, and neither option gives 3 for both.
    int am_faces = faces;
    if (!flags.am_faces.empty() && !read_faces(flags.am_faces, am_faces))
        return "--am-faces " + visible_text(flags.am_faces) +
            " is not a lattice's count of faces: give 3 or 4";
    if (!flags.am_faces.empty() && flags.am_face_width.empty())
        return "--am-faces needs --am-face-width";
    // Holds no value until a read succeeds, and both face widths share it: the structure's must be
    // used up before the tower's is read.
    double width;
    if (!flags.face_width.empty() && !read_metres(flags.face_width, &width))
        return "--face-width " + visible_text(flags.face_width) + " is not a positive number of metres";
    // The lattice is kept as well as the radius worked out from it, since place_skirt_from_faces
    // needs the faces themselves. The tower below gets only a radius.
    if (!flags.face_width.empty()) {
        mom_settings_face_width(width, faces, settings.radius_m, settings.radius_from);
        settings.lattice = lattice_faces{width, faces};
    }
    if (!flags.am_face_width.empty() && !read_metres(flags.am_face_width, &width))
        return "--am-face-width " + visible_text(flags.am_face_width) + " is not a positive number of metres";
    if (!flags.am_face_width.empty())
        mom_settings_face_width(width, am_faces, settings.am_radius_m, settings.am_radius_from);
    // Zero is accepted here, unlike for the lengths: it is the same as leaving the loss out.
    if (!flags.base_loss.empty() &&
        !(read_decimal(flags.base_loss, &settings.base_loss_ohms) && settings.base_loss_ohms >= 0.0))
        return "--base-loss " + visible_text(flags.base_loss) + " is not a resistance of 0 ohm or more";
    // Infinity is refused although it is above zero: a lossless coil is asked for by leaving the
    // option out.
    if (!flags.coil_q.empty() &&
        !(read_decimal(flags.coil_q, &settings.coil_q) && settings.coil_q > 0.0 &&
            std::isfinite(settings.coil_q)))
        return "--coil-q " + visible_text(flags.coil_q) +
            " is not a coil's Q: give a positive number, such as 200";
    std::string skirt = read_skirt({flags.skirt_wires, flags.skirt_offset, flags.skirt_face_offset,
                                       flags.skirt_bottom, flags.skirt_top, flags.skirt_reactance},
        skirt_option_names, settings.skirt);
    // Has to follow the face width, which fills settings.lattice, and runs only when the skirt's
    // own values were read without a problem.
    if (skirt.empty())
        skirt = place_skirt_from_faces(settings.skirt, settings.lattice, skirt_option_names);
    if (!skirt.empty())
        return skirt;
    for (const std::string& text : flags.also_freq) {
        std::string also = read_also_freqs(text, "--also-freq", settings.also_freq_mhz);
        if (!also.empty())
            return also;
    }
    // Checked now, so that a directory the decks cannot be kept in is said once, not once a run.
    std::string refused;
    // A directory that cannot be used leaves its reason in `refused`, which is returned at the
    // very end.
    if (!flags.keep_deck.empty())
        settings.keep_deck = deck_keeper_open(flags.keep_deck, refused);
    // Looked for once, before the first structure: without it no run starts, and the modes say
    // so once.
    std::string missing = nec_run_find(nec_run_options{}.program);
    // A missing solver is no usage error: the gate is stopped and this function still succeeds.
    // assess_mom then puts the reason into the result, so the estimate is printed all the same.
    if (!missing.empty())
        nec_run_gate_stop(*settings.gate, missing);
    // Empty when no directory was asked for or it could be opened; otherwise the reason, cut to
    // message_limit.
    return visible_text(refused, message_limit);
}
