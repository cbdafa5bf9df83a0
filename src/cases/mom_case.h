// The moment-method cross-check of one structure as `estimate --mom` and `batch --mom` ask
// for it, beside its textbook estimate.
#pragma once

#include "cases/structure_case.h"
#include "mom/cross_check.h"
#include "mom/lattice.h"
#include "mom/ripple.h"
#include "mom/two_frequency.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct mom_settings {
    double radius_m = 0.5;    // the structure's wire
    double am_radius_m = 0.5; // the AM tower's
    // where each radius came from, as the report states it after the radius
    std::string radius_from = "by default", am_radius_from = "by default";
    double base_loss_ohms = 0.0;                          // in series at the structure's grounded base
    double coil_q = 0.0;                                  // the detuning coil's; 0: lossless
    std::optional<skirt_request> skirt;                   // a skirt on the grounded structure
    std::optional<lattice_faces> lattice;                 // the structure's faces, when given
    std::vector<double> also_freq_mhz;                    // other stations near the structure, MHz
    std::shared_ptr<const deck_keeper> keep_deck;         // null: the decks are not kept
    double time_limit_s = nec_run_options{}.time_limit_s; // of each nec2c run
    // one for the whole program run, so that a hung nec2c costs a few time limits, not one a run
    std::shared_ptr<nec_run_gate> gate = std::make_shared<nec_run_gate>();
};

// The radius of a lattice of `faces` faces each `width_m` wide, and where it came from.
void mom_settings_face_width(double width_m, int faces, double& radius_m, std::string& radius_from);

// The structure's base detuning at another station's frequency.
struct also_station {
    double freq_mhz;
    // empty when the runs gave their numbers
    std::string error;
    mom_detuning detuned;
};

struct structure_mom {
    // false when the estimate could not be computed, and so neither could the cross-check
    bool computed = false;
    mom_result check{};
    // when the structure has an AM tower: beside it grounded, and detuned by the reactance of
    // the check
    std::optional<ripple_result> ripple, detuned_ripple;
    // no run was started, as the gate had stopped them: the cause, in check.error, is the
    // whole program run's, said once
    bool not_run = false;
    // at the settings' other frequencies, and the networks for both with one of them (with more,
    // the statement that no two-element network will do)
    std::vector<also_station> also;
    std::optional<two_frequency_network> network;
};

// The structure's wire and the kept decks of the settings, the decks named DECK_NAME-grounded
// and so on.
mom_options mom_options_for(const mom_settings& settings, const std::string& deck_name);

// The three structure runs and, for an AM tower, its runs with the structure grounded and
// detuned; decks kept in the settings' directory are named DECK_NAME-grounded, DECK_NAME-tower
// and so on.
structure_mom assess_mom(
    const structure_result& result, const mom_settings& settings, const std::string& deck_name);

// One structure of many for assess_mom_all.
struct mom_request {
    const structure_result* result;
    mom_settings settings;
    std::string deck_name;
    structure_mom mom;
};

// assess_mom for each request, on this thread, the structures' runs joined into few nec2c
// processes; the ripple runs of each AM tower are its own.
void assess_mom_all(std::vector<mom_request>& requests);

// The ripple runs of an AM tower beside a structure whose check is done.
void assess_mom_ripple(structure_mom& mom, const structure_result& result, const mom_settings& settings,
    const std::string& deck_name);

// The detuning at the settings' other frequencies, for a structure whose check is done: its
// wire of the same metres at each, its decks kept as DECK_NAME-alsoN; then the networks.
void assess_mom_also(structure_mom& mom, const structure_result& result, const mom_settings& settings,
    const std::string& deck_name);

// Other stations' frequencies as typed, ";" or blanks between them, each in the AM band; the
// message names them as `name`.
std::string read_also_freqs(std::string_view text, const char* name, std::vector<double>& freqs);

// Why the cross-check or the ripple has no number, "; " between the two; "" when both have.
std::string mom_errors(const structure_mom& mom);

// The results the textbook estimate falls below, as "grounded insulated tuned" or "none".
std::string textbook_below_names(const mom_result& check);

// A lattice's faces as typed, 3 or 4; false for anything else.
bool read_faces(const std::string& text, int& faces);

// A skirt's values as typed, and the names messages give them: the options' or the columns'.
struct skirt_texts {
    std::string_view wires, offset, face_offset, bottom, top, reactance;
};
struct skirt_names {
    const char *wires, *offset, *face_offset, *bottom, *top, *reactance;
    // the structure's face width, which a distance from the faces needs
    const char* face_width;
};
inline constexpr skirt_names skirt_option_names = {"--skirt-wires", "--skirt-offset", "--skirt-face-offset",
    "--skirt-bottom", "--skirt-top", "--skirt-reactance", "--face-width"};
inline constexpr skirt_names skirt_column_names = {"skirt_wires", "skirt_offset_m", "skirt_face_offset_m",
    "skirt_bottom_m", "skirt_top_m", "skirt_reactance_ohm", "face_width"};

// `skirt` with the values given in `texts` in place of its own (an empty text changes nothing; a
// skirt without one starts from none; a distance from the faces replaces one from the axis and
// the other way round), or the message for a value that cannot be read, both distances given at
// once, or a skirt that lacks its wires, offset or ring height.
std::string read_skirt(
    const skirt_texts& texts, const skirt_names& names, std::optional<skirt_request>& skirt);

// A skirt given by its distance from the faces placed from the axis with the structure's
// `lattice`; or the message when the structure has no face width.
std::string place_skirt_from_faces(std::optional<skirt_request>& skirt,
    const std::optional<lattice_faces>& lattice, const skirt_names& names);
