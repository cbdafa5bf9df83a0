// The options of the moment-method cross-check that every mode with one takes.
#pragma once

#include "cases/mom_case.h"

#include <string>
#include <vector>

namespace CLI {
class App;
class Option;
} // namespace CLI

// As typed.
struct mom_flags {
    bool on = false;
    std::string radius, am_radius, keep_deck;
    std::string face_width, faces, am_face_width, am_faces, base_loss, coil_q;
    std::string skirt_wires, skirt_offset, skirt_face_offset, skirt_bottom, skirt_top, skirt_reactance;
    std::vector<std::string> also_freq;
    // the option the AM tower's wire options belong to, when the mode has them
    const CLI::Option* am_tower = nullptr;
};

// --radius or --face-width with --faces, --base-loss, --coil-q and --keep-deck; when `mom` is
// given, they need it.
void mom_flags_add_wire(CLI::App& mode, mom_flags& flags, CLI::Option* mom);
// --am-radius or --am-face-width with --am-faces, which need `tower`; `used` says where the help
// gives it.
void mom_flags_add_am_wire(CLI::App& mode, mom_flags& flags, CLI::Option* tower, const std::string& used);
// The skirt on the grounded structure: --skirt-wires with --skirt-offset (or --skirt-face-offset)
// and --skirt-bottom, and --skirt-top and --skirt-reactance; with `mom` given, they need it.
void mom_flags_add_skirt(CLI::App& mode, mom_flags& flags, CLI::Option* mom);
// --also-freq, repeated for each other station near the structure; with `mom` given, it needs it.
void mom_flags_add_also(CLI::App& mode, mom_flags& flags, CLI::Option* mom);
// --mom, the wire options, the skirt's and --also-freq.
void mom_flags_add(CLI::App& mode, mom_flags& flags);

// Why the AM tower's wire options were given without the option they belong to, in the program's
// words; or empty.
std::string mom_flags_am_problem(const mom_flags& flags);
// The settings of the cross-check, or a usage message. The directory for kept decks is made
// when it is not there and checked; a nec2c not on PATH stops the settings' gate.
std::string mom_flags_read(const mom_flags& flags, mom_settings& settings);
