/*
 * Runs the moment-method check of structures and reads the typed options that shape it. assess_mom
 * takes one structure, assess_mom_all many with their main runs joined. Both do the check first,
 * since the detuned ripple and the two-station network start from its detuned reactance, and make
 * the error texts printable last. The settings' gate is asked before the main runs, and a stopped
 * one gives its cause in place of a run. A skirt goes through read_skirt and then
 * place_skirt_from_faces before it is used.
 */
#include "cases/mom_case.h"

#include "cases/frequency_text.h"
#include "cases/typed_value.h"
#include "formats/number_text.h"
#include "formats/visible_text.h"
#include "mom/joined_check.h"
#include "mom/lattice.h"
#include "station/units.h"

#include <algorithm>
#include <cmath>

namespace {

// nec2c's own words reach the report, the JSON and stderr: no escape sequence among them.
void show_controls(structure_mom& mom)
{
    mom.check.error = visible_text(mom.check.error, message_limit);
    if (mom.check.skirt)
        mom.check.skirt->error = visible_text(mom.check.skirt->error, message_limit);
    for (also_station& also : mom.also)
        also.error = visible_text(also.error, message_limit);
    // The loop goes over pointers so that the errors in `mom` itself are rewritten; a list of the
    // optionals would hold copies.
    for (std::optional<ripple_result>* ripple : {&mom.ripple, &mom.detuned_ripple})
        if (*ripple)
            (*ripple)->error = visible_text((*ripple)->error, message_limit);
}

} // namespace

void mom_settings_face_width(double width_m, int faces, double& radius_m, std::string& radius_from)
{
    radius_m = lattice_radius_m(width_m, faces);
    radius_from = "from " + std::to_string(faces) + " faces " + shortest_text(width_m) + " m wide";
}

// physical_wl is not set here, as it belongs to a structure and a frequency and not to the
// settings; assess_mom and assess_mom_also add it to what they get back.
mom_options mom_options_for(const mom_settings& settings, const std::string& deck_name)
{
    mom_options options;
    options.radius_m = settings.radius_m;
    options.base_loss_ohms = settings.base_loss_ohms;
    options.coil_q = settings.coil_q;
    options.skirt = settings.skirt;
    options.nec.keep_deck = settings.keep_deck;
    options.nec.time_limit_s = settings.time_limit_s;
    options.nec.gate = settings.gate;
    options.deck_name = deck_name;
    return options;
}

structure_mom assess_mom(
    const structure_result& result, const mom_settings& settings, const std::string& deck_name)
{
    structure_mom mom;
    // This test also guards the dereferences below: a result with re_rad_1km must have its field,
    // frequency, height, distance and effect set too.
    if (!result.re_rad_1km)
        return mom;
    mom.computed = true;
    std::string stopped = nec_run_gate_stopped(*settings.gate);
    if (!stopped.empty()) {
        mom.check.error = stopped;
        mom.not_run = true;
        return mom;
    }
    mom_options options = mom_options_for(settings, deck_name);
    options.physical_wl = result.physical_wl;
    re_rad_inputs in{*result.field_1km, *result.freq, *result.height_wl, *result.dist_km, *result.effect};
    mom.check = mom_cross_check(in, options);
    // Has to follow the check, whose error and detuned reactance the ripple and the other stations
    // read. show_controls comes after both, so that their texts are covered as well.
    assess_mom_ripple(mom, result, settings, deck_name);
    assess_mom_also(mom, result, settings, deck_name);
    show_controls(mom);
    return mom;
}

// `computed` and `cases` grow together, so entry i of each is the same structure, and the results
// are read by that index. `computed` points into `requests`, which must not be resized meanwhile.
// Requests without an estimate, or met by a stopped gate, are finished in the first loop and join
// neither list.
void assess_mom_all(std::vector<mom_request>& requests)
{
    std::vector<mom_case> cases;
    std::vector<mom_request*> computed;
    for (mom_request& request : requests) {
        const structure_result& r = *request.result;
        if (!r.re_rad_1km)
            continue;
        request.mom.computed = true;
        std::string stopped = nec_run_gate_stopped(*request.settings.gate);
        if (!stopped.empty()) {
            request.mom.check.error = stopped;
            request.mom.not_run = true;
            continue;
        }
        computed.push_back(&request);
        // Radius, skirt, physical height and deck name travel with each case. Base loss, coil Q,
        // time limit, deck keeping and gate come from the first computed request, so all requests
        // need to agree on those.
        cases.push_back({{*r.field_1km, *r.freq, *r.height_wl, *r.dist_km, *r.effect}, request.deck_name,
            request.settings.radius_m, request.settings.skirt, r.physical_wl});
    }
    if (computed.empty())
        return;
    // the runs are the same for every request but for the radius, which each case carries
    const mom_settings& shared = computed.front()->settings;
    std::vector<mom_result> results = mom_cross_check_all(cases, mom_options_for(shared, ""), 1);
    for (std::size_t i = 0; i < computed.size(); ++i) {
        structure_mom& mom = computed[i]->mom;
        mom.check = results[i];
        // a structure the gate stopped before its run carries the program run's cause, said once
        std::string stopped = nec_run_gate_stopped(*shared.gate);
        // The gate is asked again because it may have stopped during the joined runs. An error
        // that is exactly its cause on the grounded run is cut to the bare cause, the same text
        // the first loop gives. This has to come before show_controls, which could change the text
        // and break the comparison.
        if (!stopped.empty() && mom.check.error == "grounded run: " + stopped) {
            mom.check.error = stopped;
            mom.not_run = true;
        } else {
            assess_mom_ripple(mom, *computed[i]->result, computed[i]->settings, computed[i]->deck_name);
            assess_mom_also(mom, *computed[i]->result, computed[i]->settings, computed[i]->deck_name);
        }
        show_controls(mom);
    }
}

void assess_mom_ripple(structure_mom& mom, const structure_result& result, const mom_settings& settings,
    const std::string& deck_name)
{
    if (!result.am_tower_wl)
        return;
    mom_options options = mom_options_for(settings, deck_name);
    // Without a direction the structure stands north of the tower: the deviation is the same.
    am_tower tower{model_wire_wl(result.am_tower_physical_wl, *result.am_tower_wl), settings.am_radius_m};
    double direction = result.direction.value_or(0.0);
    // Left empty when the check failed, as its reactance is then no result to detune with;
    // mom_ripples is still called for the grounded structure.
    std::optional<double> detuning;
    if (mom.check.error.empty())
        detuning = mom.check.detuned.reactance_ohms;
    ripple_pair ripples = mom_ripples(*result.freq, model_wire_wl(result.physical_wl, *result.height_wl),
        *result.dist_km, direction, tower, options, detuning);
    mom.ripple = ripples.grounded;
    mom.detuned_ripple = ripples.detuned;
}

// Joins the errors of the check, its skirt, the other stations and the two ripples, in that order.
// The separator is put in just when something stands before it: "a" from the check and "b" from a
// station at 1.2 MHz give "a; 1.2 MHz: b".
std::string mom_errors(const structure_mom& mom)
{
    std::string errors = mom.check.error;
    if (mom.check.skirt && !mom.check.skirt->error.empty())
        errors += (errors.empty() ? "" : "; ") + mom.check.skirt->error;
    for (const also_station& also : mom.also)
        if (!also.error.empty())
            errors += (errors.empty() ? "" : "; ") + shortest_text(also.freq_mhz) + " MHz: " + also.error;
    for (const std::optional<ripple_result>* ripple : {&mom.ripple, &mom.detuned_ripple})
        if (*ripple && !(*ripple)->error.empty())
            errors += (errors.empty() ? "" : "; ") + (*ripple)->error;
    return errors;
}

std::string textbook_below_names(const mom_result& check)
{
    std::string names;
    const std::pair<const char*, const mom_field*> results[] = {
        {"grounded", &check.grounded}, {"insulated", &check.insulated}, {"tuned", &check.tuned}};
    for (const auto& [name, field] : results)
        if (field->textbook_below)
            names += (names.empty() ? "" : " ") + std::string(name);
    return names.empty() ? "none" : names;
}

bool read_faces(const std::string& text, int& faces)
{
    // The whole text must match, so "03" or "3 " is refused, and the one digit left converts by
    // its distance from '0'. `faces` is untouched on false.
    if (text != "3" && text != "4")
        return false;
    faces = text[0] - '0';
    return true;
}

namespace {

bool read_metres_above_zero(std::string_view text, double& metres)
{
    // A NaN fails the comparison with zero and infinity fails isfinite. `metres` may already be
    // written when this returns false, so a caller should not use it then.
    return read_decimal(std::string(text), &metres) && metres > 0.0 && std::isfinite(metres);
}

} // namespace

std::string read_skirt(
    const skirt_texts& texts, const skirt_names& names, std::optional<skirt_request>& skirt)
{
    const std::string_view given[] = {texts.wires, texts.offset, texts.bottom, texts.top, texts.reactance};
    if (std::all_of(std::begin(given), std::end(given), [](std::string_view t) { return t.empty(); }))
        return "";
    auto named = [](const char* name, std::string_view text) {
        return std::string(name) + " " + visible_text(std::string(text), message_limit);
    };
    // Refused before any value is read, since each distance would replace the other and the order
    // of reading would decide which one held.
    if (!texts.offset.empty() && !texts.face_offset.empty())
        return named(names.offset, texts.offset) + " and " + named(names.face_offset, texts.face_offset) +
            " are two distances for one skirt: give the one from the axis or the one from the faces";
    // Work goes on in a copy, and `skirt` is assigned at the very end, so a refused value leaves
    // the caller's skirt as it was. In a new skirt 0 wires and NAN lengths mean "not given", which
    // the last checks look for.
    skirt_request s = skirt.value_or(skirt_request{{0, NAN, NAN, NAN}, true, std::nullopt, std::nullopt});
    if (!texts.wires.empty()) {
        if (texts.wires != "1" && texts.wires != "3" && texts.wires != "4")
            return named(names.wires, texts.wires) + " is not a skirt's count of wires: give 3 or 4, or 1";
        s.geometry.wires = texts.wires[0] - '0';
    }
    // Ties each text to the name a message gives it and the field it fills; the order here decides
    // which bad length is reported first.
    const std::pair<std::string_view, std::pair<const char*, double*>> lengths[] = {
        {texts.offset, {names.offset, &s.geometry.offset_m}},
        {texts.bottom, {names.bottom, &s.geometry.bottom_m}},
        {texts.top, {names.top, &s.geometry.top_m}},
    };
    for (const auto& [text, where] : lengths)
        if (!text.empty() && !read_metres_above_zero(text, *where.second))
            return named(where.first, text) + " is not a positive number of metres";
    // A distance from the faces kept from an earlier skirt would make place_skirt_from_faces
    // overwrite the offset just typed.
    if (!texts.offset.empty())
        s.face_offset_m.reset();
    if (!texts.face_offset.empty()) {
        double metres;
        if (!read_metres_above_zero(texts.face_offset, metres))
            return named(names.face_offset, texts.face_offset) + " is not a positive number of metres";
        // offset_m may still hold an older distance from the axis, or NAN; place_skirt_from_faces
        // replaces it.
        s.face_offset_m = metres;
    }
    if (!texts.top.empty())
        s.find_top = false;
    if (!texts.reactance.empty()) {
        double ohms;
        // No sign test, unlike the lengths: a reactance may be negative or zero.
        if (!read_decimal(std::string(texts.reactance), &ohms) || !std::isfinite(ohms))
            return named(names.reactance, texts.reactance) + " is not a reactance in ohms";
        s.reactance_ohms = ohms;
    }
    if (s.geometry.wires == 0)
        return std::string("a skirt needs ") + names.wires + " (3 or 4, or 1)";
    // A missing top is not refused; find_top is cleared just when a top is typed.
    if ((std::isnan(s.geometry.offset_m) && !s.face_offset_m) || std::isnan(s.geometry.bottom_m))
        return std::string(names.wires) + " needs " + names.offset + " (or " + names.face_offset + ") and " +
            names.bottom;
    skirt = s;
    return "";
}

std::string place_skirt_from_faces(std::optional<skirt_request>& skirt,
    const std::optional<lattice_faces>& lattice, const skirt_names& names)
{
    if (!skirt || !skirt->face_offset_m)
        return "";
    if (!lattice)
        return std::string(names.face_offset) + " " + shortest_text(*skirt->face_offset_m) +
            " is a distance from the faces: it needs " + names.face_width;
    // With faces 0.2 m from the axis and a skirt 0.5 m from the faces, the offset is 0.7 m.
    // face_offset_m is kept, so a second call gives the same offset and does not add to it.
    skirt->geometry.offset_m = lattice_face_distance_m(*lattice) + *skirt->face_offset_m;
    return "";
}

void assess_mom_also(structure_mom& mom, const structure_result& result, const mom_settings& settings,
    const std::string& deck_name)
{
    if (settings.also_freq_mhz.empty() || !mom.check.error.empty())
        return;
    double freq = *result.freq;
    for (std::size_t i = 0; i < settings.also_freq_mhz.size(); ++i) {
        double other = settings.also_freq_mhz[i];
        mom_options options = mom_options_for(settings, deck_name + "-also" + std::to_string(i + 1));
        // Just the detuning at the base is kept for another station, so the skirt is left out of
        // these runs.
        options.skirt.reset();
        // the same structure in metres is taller or shorter in wavelengths at another frequency
        re_rad_inputs in{
            *result.field_1km, other, *result.height_wl * other / freq, *result.dist_km, *result.effect};
        if (result.physical_wl)
            options.physical_wl = *result.physical_wl * other / freq;
        mom_result check = mom_cross_check(in, options);
        // A failed frequency is added too, with its error, so `also` has one entry per frequency
        // asked for. As the list is not empty here, also[0] below exists.
        mom.also.push_back({other, check.error, check.detuned});
    }
    if (mom.also.size() > 1)
        mom.network = {{},
            "three or more stations need a network of more than two elements; each one's "
            "reactance is given"};
    else if (mom.also[0].error.empty())
        mom.network = lc_network_for({freq, mom.check.detuned.reactance_ohms},
            {mom.also[0].freq_mhz, mom.also[0].detuned.reactance_ohms});
}

// A blank ends a value, so a unit must touch its number: "1010kHz; 1.2" gives 1.01 and 1.2, and
// the empty piece between ";" and the blank is skipped. Values are appended to `freqs`, and those
// read before a refused one stay there.
std::string read_also_freqs(std::string_view text, const char* name, std::vector<double>& freqs)
{
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("; ", start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view one = text.substr(start, end - start);
        start = end + 1;
        if (one.empty())
            continue;
        // Read as --freq is, so that a unit and the kHz question work here too.
        std::vector<std::string> errors;
        std::optional<double> mhz = frequency_mhz(typed_with_unit(name, one), bare_frequency::mhz, errors);
        if (!mhz)
            return errors.front();
        freqs.push_back(*mhz);
    }
    return "";
}
