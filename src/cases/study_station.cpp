/*
 * Turns the texts typed for a study's station into the numbers of `study_inputs`, and words a
 * cause in `errors` for what it refuses. `study_station_read` works in two passes: it first reads
 * the flags, gathering several causes at once, then, if none came up, holds the flags against the
 * number of towers. A lone AM tower goes through `assess_structure`, so it meets the same height
 * checks as the calculation screen. `study_elevations_read` asks `study_directional` about `in`,
 * so the station has to be read before the elevations.
 */
#include "cases/study_station.h"

#include "cases/frequency_text.h"
#include "cases/study_tables.h"
#include "cases/typed_value.h"
#include "formats/number_text.h"
#include "station/units.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

namespace {

std::optional<double> plain_number(const std::string& name, const std::string& text, value_range range,
    const char* unit, std::vector<std::string>& errors)
{
    double v;
    if (!read_decimal(text, &v)) {
        errors.push_back(name + " " + text + " is not a number");
        return std::nullopt;
    }
    if (!in_range(v, range)) {
        errors.push_back(name + " " + text + " is out of range: " + range_text(range) + " " + unit);
        return std::nullopt;
    }
    return v;
}

// `read` gets the open file and must leave it open, as it is closed here afterwards.
template <class Read> auto read_file(const std::string& path, std::vector<std::string>& errors, Read read)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        errors.push_back("cannot read " + path + ": " + std::strerror(errno));
        // `decltype` does not run `read` on the null file; it only names its result type, so the
        // caller gets an empty value and learns of the failure from `errors`.
        return decltype(read(file)){};
    }
    auto got = read(file);
    std::fclose(file);
    return got;
}

// The one tower of a non-directional station, as the cross-check's AM tower is checked.
std::vector<array_tower> one_tower(
    const study_station_flags& flags, const mom_settings& settings, std::vector<std::string>& errors)
{
    // The other members stay empty, so `assess_structure` also complains of values nobody asked
    // for here. That is why the loop below keeps just the messages that start with `--am-tower`; a
    // bad frequency is reported by `study_station_read` itself.
    typed_structure typed;
    typed.freq = typed_with_unit("--freq", flags.freq);
    typed.am_tower = typed_with_unit("--am-tower", flags.am_tower);
    if (typed.am_tower.unit.empty())
        typed.am_tower.unit = "deg";
    structure_result r = assess_structure(typed);
    size_t before = errors.size();
    for (const std::string& e : r.errors)
        if (e.rfind("--am-tower", 0) == 0)
            errors.push_back(e);
    // `read_height` returns nothing without a message when the unit needs a frequency and there is
    // none, as for 300ft without `--freq`. This supplies the missing cause.
    if (!r.am_tower_deg && errors.size() == before)
        errors.push_back(label(typed.am_tower) + " needs the frequency: give it in deg or wl");
    if (!r.am_tower_deg)
        return {};
    return {{"AM", {1.0, 0.0, 0.0, 0.0, array_ref::origin}, *r.am_tower_deg, settings.am_radius_m}};
}

} // namespace

bool study_station_read(const study_station_flags& flags, const mom_settings& settings, study_inputs& in,
    std::vector<std::string>& errors)
{
    // `errors` may already hold causes from the caller, so success means that it has not grown,
    // not that it is empty.
    size_t before = errors.size();
    if (flags.towers.empty() && flags.am_tower.empty()) {
        errors.push_back("give --towers FILE, or --am-tower HEIGHT for one tower");
        return false;
    }
    if (flags.power.empty())
        errors.push_back("--power is missing: give the station's nominal power in kW");
    // Without `--freq` the frequency already in `in` stands. A refused one becomes 0, which goes
    // with an entry in `errors`.
    if (!flags.freq.empty())
        in.freq_mhz =
            frequency_mhz(typed_with_unit("--freq", flags.freq), bare_frequency::mhz, errors).value_or(0.0);
    if (!flags.power.empty())
        in.power_kw = plain_number("--power", flags.power, power_range, "kW", errors).value_or(0.0);
    if (!flags.rms.empty())
        in.rms_mv_m = plain_number("--rms", flags.rms, rms_range, "mV/m at 1 km", errors).value_or(0.0);
    if (!flags.q.empty()) {
        in.q_mv_m = plain_number("--q", flags.q, q_range, "mV/m at 1 km", errors);
        in.q_source = "option";
    }
    if (!flags.step.empty()) {
        std::optional<double> step = plain_number("--step", flags.step, step_range, "degrees", errors);
        // A step of 2.5 gives 144 azimuths and passes; 7 gives 51.43, which is 0.43 from a whole
        // number, and is refused. The tolerance absorbs the rounding of steps such as 0.1 that
        // have no exact binary form.
        if (step && std::fabs(360.0 / *step - std::round(360.0 / *step)) > 1e-9)
            errors.push_back("--step " + flags.step + " does not divide 360 degrees");
        else if (step)
            in.step_deg = *step;
    }
    in.towers = flags.towers.empty() ? one_tower(flags, settings, errors)
                                     : read_file(flags.towers, errors, [&](std::FILE* f) {
                                           return study_read_towers(f, flags.towers, errors, in.notes);
                                       });
    if (!flags.augment.empty())
        in.augmentations = read_file(flags.augment, errors,
            [&](std::FILE* f) { return study_read_augmentations(f, flags.augment, errors); });
    // `one_tower` returns at most one tower, so a count this high comes from the file that the
    // message names.
    if (in.towers.size() > array_max_towers)
        errors.push_back(flags.towers + " has " + std::to_string(in.towers.size()) +
            " towers; a study models at most " + std::to_string(array_max_towers));
    // The checks below go by the number of towers. After a failed read the list may be empty, and
    // a directional station would be told that its flags are for directional stations.
    if (errors.size() != before)
        return false;
    bool directional = in.towers.size() > 1;
    if (!directional && !flags.rms.empty())
        errors.push_back("--rms " + flags.rms +
            " is for a directional station: one tower is judged by the 2 dB of 1.30002(a)");
    if (!directional && !flags.q.empty())
        errors.push_back("--q " + flags.q + " is for a directional station's standard pattern");
    if (!directional && !flags.augment.empty())
        errors.push_back("--augment " + flags.augment + " is for a directional station's standard pattern");
    in.nec = mom_options_for(settings, "").nec;
    in.detune_loss_ohms = settings.base_loss_ohms;
    in.detune_coil_q = settings.coil_q;
    return errors.size() == before;
}

bool study_elevations_read(const std::string& text, study_inputs& in, std::vector<std::string>& errors)
{
    size_t before = errors.size();
    std::vector<double> elevations;
    size_t from = 0;
    // `<=` makes an empty text, or the end after a last comma, one more piece to check. For "0,10"
    // the pieces start at 0 and 2, and `from` becomes 5, past the size of 4, which ends the loop.
    while (from <= text.size()) {
        size_t comma = std::min(text.find(',', from), text.size());
        std::string one = text.substr(from, comma - from);
        std::optional<double> e = plain_number("--elevation", one, elevation_range, "degrees", errors);
        // Compared as numbers, so "10,10.0" counts as given twice.
        if (e && std::find(elevations.begin(), elevations.end(), *e) != elevations.end())
            errors.push_back("--elevation " + one + " is given twice");
        else if (e)
            elevations.push_back(*e);
        from = comma + 1;
    }
    if (!study_directional(in) && elevations != std::vector<double>{0.0})
        errors.push_back("--elevation " + text +
            " is for a directional station: one tower is judged by the 2 dB of 1.30002(a) along the ground");
    if (errors.size() != before)
        return false;
    // Set only on success; a refused text leaves the earlier elevations as they were.
    in.elevations_deg = elevations;
    return true;
}
