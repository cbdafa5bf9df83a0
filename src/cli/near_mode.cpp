/*
 * Answers which AM stations and structures form 1.30002 pairs, and writes the pairs as CSV or
 * JSON, with maps, a list of skipped records, an exhibit and tower files on request. The parser
 * fills the file-wide `options`, and near_mode_run reads them, so parsing must come first.
 * read_request turns the typed text into a request and, for --site, a structure; the FCC tables
 * are then read, answer_near makes the rows, and the cross-check and the study add columns to
 * them. The outputs named by options are opened before those two run and put in place at the end,
 * one after another until one fails.
 */
#include "cli/near_mode.h"

#include "batch/near_mom.h"
#include "batch/near_study.h"
#include "cases/angle_text.h"
#include "cases/typed_value.h"
#include "cli/invocation.h"
#include "cli/mom_flags.h"
#include "cli/path_option.h"
#include "cli/usage.h"
#include "fcc/both_readers.h"
#include "fcc/datum.h"
#include "fcc/records.h"
#include "files/file_roles.h"
#include "files/output_target.h"
#include "formats/blanks.h"
#include "formats/csv.h"
#include "formats/letter_case.h"
#include "formats/number_text.h"
#include "formats/visible_text.h"
#include "maps/map_files.h"
#include "near/near_question.h"
#include "reports/exhibit_context.h"
#include "reports/near_exhibit.h"
#include "reports/near_exhibit_inputs.h"
#include "reports/near_output.h"
#include "station/units.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>

namespace {

// The options as typed. An empty string means that the option was not given, because
// refuse_empty_values stops an empty value at the parser; numbers, units and names are read later,
// in read_request and mom_flags_read.
struct near_options {
    std::string asr, am;
    std::string station, hours, site, height;
    bool all = false;
    bool textbook_reach = false;
    std::string efficiency;
    std::string output = "-";
    bool json = false;
    map_paths maps;
    std::string skipped;
    std::string exhibit;
    bool spreadsheet_safe = false;
    bool every_status = false, every_record = false;
    bool study = false;
    std::string towers_out;
    mom_flags mom;
};

// CLI11 keeps references to these members from near_mode_add_options until the command line is
// parsed, and near_mode_run takes no arguments, so they live at file scope.
near_options options;

// The names must stay in lower case: hours_of lowers the typed text and not these, so a capital
// here would never match.
const std::pair<const char*, fcc::operating_hours> hours_names[] = {
    {"unlimited", fcc::operating_hours::unlimited},
    {"day", fcc::operating_hours::day},
    {"night", fcc::operating_hours::night},
    {"critical", fcc::operating_hours::critical_hours},
};

void near_mode_add_options(CLI::App& mode)
{
    // Goes before the options are bound, so that values from an earlier call do not show through
    // as if they had been typed.
    options = {};
    near_options& o = options;
    mode.add_option("--asr", o.asr, "the ASR's r_tower.zip, or a directory of its RA.dat, CO.dat, EN.dat")
        ->type_name("PATH")
        ->check(path_value(dash_means::nothing));
    mode.add_option("--am", o.am, "LMS or CDBS AM tables: a directory or a zip")
        ->type_name("PATH")
        ->required()
        ->check(path_value(dash_means::nothing));
    CLI::Option* station = mode.add_option("--station", o.station,
                                   "the structures near this station's antenna systems (a call sign or facility id)")
                               ->type_name("CALL_OR_ID");
    mode.add_option("--hours", o.hours, "with --station, only its mode of operation unlimited, day, night or critical")
        ->type_name("HOURS")
        ->needs(station);
    CLI::Option* site =
        mode.add_option("--site", o.site, "the stations whose 1.30002 distance reaches this proposed structure")
            ->type_name("LAT,LON");
    CLI::Option* height =
        mode.add_option("--height", o.height, "the site's overall height above ground, in m or ft")
            ->type_name("HEIGHT")
            ->needs(site);
    // The need is stated in both directions, as CLI11 takes it one way only: --height without
    // --site and --site without --height are both refused.
    site->needs(height);
    CLI::Option* all = mode.add_flag("--all", o.all, "every registered structure against every station");
    // An exclusion in CLI11 holds both ways, so these three cover each pair of --station, --site
    // and --all. Giving none of the three passes the parser and is refused in read_request.
    station->excludes(site)->excludes(all);
    site->excludes(all);
    mode.add_flag("--textbook-reach", o.textbook_reach,
        "also every pair within the textbook estimate's reach, just under 10 miles");
    mode.add_option("--efficiency", o.efficiency, "the structures' efficiency for the textbook estimate")
        ->type_name("FRACTION");
    mode.add_option("--output", o.output, "the pairs' file; - or none for standard output")
        ->type_name("FILE")
        ->check(path_value(dash_means::standard_stream));
    mode.add_flag("--json", o.json, "write the pairs as JSON rather than CSV");
    mode.add_option("--geojson", o.maps.geojson, "also draw the pairs as a GeoJSON map")
        ->type_name("FILE")
        ->check(path_value(dash_means::nothing));
    mode.add_option("--kml", o.maps.kml, "also draw the pairs as a KML map")
        ->type_name("FILE")
        ->check(path_value(dash_means::nothing));
    mode.add_option("--skipped", o.skipped, "list each record that could not be read, by file and line")
        ->type_name("FILE")
        ->check(path_value(dash_means::nothing));
    mode.add_option("--exhibit", o.exhibit,
            "with --station or --site, also write the answer as an exhibit, one HTML page")
        ->type_name("FILE.html")
        ->check(path_value(dash_means::nothing));
    mode.add_flag("--spreadsheet-safe", o.spreadsheet_safe,
        "begin each text cell a spreadsheet would run as a formula with an apostrophe");
    mode.add_flag("--every-status", o.every_status,
        "keep dismantled, cancelled and other structures that are not constructed or granted");
    mode.add_flag("--every-record", o.every_record, "keep archived and unlicensed antenna systems too");
    mom_flags_add(mode, o.mom);
    // Must follow mom_flags_add, since get_option throws for an option not yet added.
    // near_mode_run relies on this need when it takes the efficiency for the cross-check without
    // testing it.
    mode.get_option("--mom")->needs(mode.get_option("--efficiency"));
    CLI::Option* study = mode.add_flag("--study", o.study,
        "study each directional station from its towers with the structures within reach, together and alone");
    mode.add_option("--towers-out", o.towers_out,
            "with --study, write each station's towers and augmentations as the study's CSV files into DIR")
        ->type_name("DIR")
        ->needs(study)
        ->check(path_value(dash_means::nothing));
    // Stays last: it goes through the options the mode has at this moment, and one added after it
    // would accept an empty value, which the code then takes for an option not given.
    refuse_empty_values(mode);
}

// Case does not matter: "Day" becomes "day" and matches the second entry. An unknown name gives
// nullopt, which read_request turns into the usage message.
std::optional<fcc::operating_hours> hours_of(const std::string& text)
{
    std::string lower = lower_case(text);
    for (auto [name, hours] : hours_names)
        if (lower == name)
            return hours;
    return std::nullopt;
}

// "40.0,-75.0" or "40d00m00sN,75d00m00sW", as estimate's --site reads it.
std::optional<geo_point> site_of(const std::string& text, std::string& problem)
{
    // Cuts at the first comma: "38.5,-97.75" gives "38.5" and "-97.75". Any further comma stays in
    // the longitude's text for read_angle to judge.
    std::size_t comma = text.find(',');
    if (comma == std::string::npos) {
        problem = "--site " + text + " is no position: give LAT,LON";
        return std::nullopt;
    }
    geo_point at{};
    // One half of the position with its limits, so that both halves go through the same checks.
    // `degrees` points into `at`, which read_angle thereby fills directly, and the text is a view
    // into the caller's string.
    struct part {
        std::string_view text;
        angle_axis axis;
        const char* name;
        double limit;
        double* degrees;
    };
    std::string_view typed = text;
    const part parts[] = {
        {without_blanks_around(typed.substr(0, comma)), angle_axis::latitude, "latitude", 90.0, &at.lat_deg},
        {without_blanks_around(typed.substr(comma + 1)), angle_axis::longitude, "longitude", 180.0, &at.lon_deg},
    };
    for (const part& p : parts) {
        std::string why;
        std::string named = "--site " + text + ": " + p.name + " " + std::string(p.text);
        if (!read_angle(p.text, p.axis, p.degrees, &why)) {
            problem = named + " " + why;
            return std::nullopt;
        }
        // The limits themselves are allowed: a latitude of 90 passes and 90.5 is refused.
        if (*p.degrees < -p.limit || *p.degrees > p.limit) {
            problem = named + " is out of range: " + shortest_text(-p.limit) + " to " + shortest_text(p.limit) +
                " degrees";
            return std::nullopt;
        }
    }
    return at;
}

// Metres from "60m" or "200ft"; wavelengths and degrees differ from station to station.
std::optional<double> site_height_m(const std::string& text, std::string& problem)
{
    typed_value typed = typed_with_unit("--height", text);
    std::vector<std::string> errors;
    std::optional<double> number = number_of(errors, typed);
    const std::string_view suffixes[] = {"m", "ft"};
    // The unit is looked up only once the number was read, so a bad number is reported by itself.
    // The index follows the order of `suffixes`, and in_metres below takes 0 for metres: reorder
    // one and the other must change.
    std::optional<std::size_t> unit = number ? unit_index(errors, typed, suffixes) : std::nullopt;
    // Only the first error is shown. The words added to it explain why a height in wavelengths or
    // degrees cannot be taken here: one site is compared with stations on many frequencies.
    if (!errors.empty()) {
        problem = errors.front() + "; a site's electrical height differs from station to station";
        return std::nullopt;
    }
    constexpr double tallest_m = 1000.0;
    bool in_metres = unit == std::size_t{0};
    double metres = in_metres ? *number : m_from_ft(*number);
    // Put as "not greater than 0" so that a NaN is refused as well. The limit is tested in metres
    // whichever unit was typed: "200ft" is about 61 m and passes, and exactly 1000 m still passes.
    if (!(metres > 0.0) || metres > tallest_m) {
        char in_feet[48];
        // Someone who typed feet is told the limit in feet first, about 3281, with the metres
        // behind it.
        std::snprintf(in_feet, sizeof in_feet, "%g ft (%g m)", tallest_m / m_per_ft, tallest_m);
        problem = label(typed) + " is out of range: more than 0 up to " +
            (in_metres ? shortest_text(tallest_m) + " m" : std::string(in_feet));
        return std::nullopt;
    }
    return metres;
}

// The range is tested only after the text was read as a number, and both the test and the message
// take their bounds from effect_range, so they cannot drift apart.
std::optional<double> efficiency_of(const std::string& text, std::string& problem)
{
    double value = 0;
    if (!read_decimal(text, &value) || !in_range(value, effect_range)) {
        problem = "--efficiency " + text + " is out of range: " + range_text(effect_range);
        return std::nullopt;
    }
    return value;
}

// Compares what the paths lead to, so another spelling of the directory or a link to it also
// counts. With the error code, a path that is empty or does not exist gives false rather than an
// exception.
bool same_path(const std::string& a, const std::string& b)
{
    std::error_code ec;
    return std::filesystem::equivalent(a, b, ec);
}

// --asr is listed first when given. With --site it is absent, since read_request refuses it there,
// and --am stands alone.
std::vector<file_role> near_inputs(const near_options& o)
{
    std::vector<file_role> inputs = {{"--am", o.am}};
    if (!o.asr.empty())
        inputs.insert(inputs.begin(), {"--asr", o.asr});
    return inputs;
}

// The outputs named before the run: the tower files' names are known only after it.
std::vector<file_role> near_outputs(const near_options& o)
{
    // --output is always listed, with its default "-" when not given; the others are listed only
    // when they were named.
    std::vector<file_role> outputs = {{"--output", o.output}};
    for (const file_role& other :
        {file_role{"--geojson", o.maps.geojson}, {"--kml", o.maps.kml}, {"--skipped", o.skipped},
            {"--exhibit", o.exhibit}})
        if (!other.name.empty())
            outputs.push_back(other);
    return outputs;
}

// One row for each skipped record, the ASR's before the AM tables', each with its file and line.
// With nothing skipped the header row is still there.
std::string skipped_csv(const fcc::read_summary& asr, const fcc::read_summary& am)
{
    std::string out;
    csv_append_row(out, {"file", "line", "cause", "detail"});
    for (const fcc::read_summary* summary : {&asr, &am})
        for (const fcc::skipped_record& record : summary->skipped)
            csv_append_row(out, {record.origin.file, std::to_string(record.origin.line),
                                    fcc::skip_cause_text(record.cause), record.detail});
    return out;
}

// What the readers left aside, on standard error: how many of each cause and reason.
void tell_summary(std::string_view source, const fcc::read_summary& summary)
{
    auto records = [](std::uint64_t count) { return std::to_string(count) + (count == 1 ? " record" : " records"); };
    std::map<std::string, std::uint64_t> causes;
    // Counted by the cause's text, so three records with the same cause make one message, "3
    // records not read", and the messages come out in the order of their texts.
    for (const fcc::skipped_record& record : summary.skipped)
        causes[fcc::skip_cause_text(record.cause)]++;
    // A string_view need not end in a null character, which %s requires, hence the copy.
    std::string where(source);
    for (const auto& [cause, count] : causes)
        std::fprintf(stderr, "kelmovix: %s: %s not read: %s\n", where.c_str(), records(count).c_str(), cause.c_str());
    for (const auto& [reason, count] : summary.left_out)
        std::fprintf(stderr, "kelmovix: %s: %s left out: %s\n", where.c_str(), records(count).c_str(),
            visible_text(reason, message_limit).c_str());
}

// A cell that holds neither text, number nor yes/no becomes null, so the map still has the
// property's name.
map_value map_value_of(const near_cell& cell)
{
    if (const auto* text = std::get_if<std::string>(&cell))
        return *text;
    if (const auto* number = std::get_if<double>(&cell))
        return *number;
    if (const auto* yes = std::get_if<bool>(&cell))
        return *yes;
    return nullptr;
}

// The cells describe the pair, so they go to the structure and the station gets none. Both are
// added for every row: a station with five pairs is added five times, once with each structure.
void draw(map_output& maps, const near_row& row)
{
    std::vector<map_property> properties;
    for (const auto& [name, cell] : near_cells(row))
        properties.push_back({name, map_value_of(cell)});
    maps.add(map_station{.name = row.station->call_sign,
        .lat_deg = row.station->nad83.latitude_deg,
        .lon_deg = row.station->nad83.longitude_deg,
        .wavelength_m = row.verdict.wavelength_m,
        .properties = {}});
    // A proposed site has no registration number, since read_request sets only its position and
    // height, and is drawn under the name "site".
    const std::string& registration = row.structure->registration_number;
    maps.add(map_structure{.name = registration.empty() ? "site" : registration,
        .lat_deg = row.structure->latitude_deg,
        .lon_deg = row.structure->longitude_deg,
        .notice = row.verdict.screening.applies ? map_notice::required : map_notice::not_required,
        .properties = std::move(properties)});
}

// A file written whole or not at all; "" or the message.
std::string write_whole(const std::string& path, const std::string& text)
{
    output_target target;
    std::string failure = target.open(path);
    if (!failure.empty())
        return failure;
    target.write(text);
    return target.finish();
}

// The question as the options ask it; "" or the usage error.
std::string read_request(const near_options& o, near_request& request, fcc::asr_structure& site)
{
    std::string problem;
    // The parser has already refused two of these together, so this leaves exactly one question,
    // and the order of the tests below does not affect the choice.
    if (o.station.empty() && o.site.empty() && !o.all)
        return "give --station CALL_OR_ID, --site LAT,LON with --height, or --all";
    request.question = !o.station.empty() ? near_question::station
        : !o.site.empty()                 ? near_question::site
                                          : near_question::all;
    if (!o.exhibit.empty() && request.question == near_question::all)
        return "--exhibit is for one station (--station) or one site (--site): the nationwide --all gives "
               "none; give --output, --geojson or --kml";
    if (!o.exhibit.empty() && !exhibit_name_is_html(o.exhibit))
        return "--exhibit " + visible_text(o.exhibit, message_limit) + " names no HTML file: give FILE.html";
    std::error_code ec;
    if (!o.towers_out.empty() && !std::filesystem::is_directory(o.towers_out, ec))
        return "--towers-out " + visible_text(o.towers_out, message_limit) + " is not a directory: make it first";
    // This compares the directory itself with the inputs. The files to be written into it are
    // compared in near_mode_run, once the study has named them. An empty --asr matches nothing.
    for (const std::string* input : {&o.asr, &o.am})
        if (!o.towers_out.empty() && same_path(o.towers_out, *input))
            return "--towers-out " + visible_text(o.towers_out, message_limit) + " holds an input: give another";
    // This test and the next together mean that from here on --asr is empty exactly when the
    // question is about a site.
    if (request.question == near_question::site && !o.asr.empty())
        return "--site asks of the AM data alone: give no --asr";
    if (request.question != near_question::site && o.asr.empty())
        return "--asr PATH is needed: the ASR's r_tower.zip or a directory of its files";
    request.station = o.station;
    request.reach = o.textbook_reach ? near_reach::textbook : near_reach::rule;
    if (!o.hours.empty()) {
        // Left unset when --hours was not given, so nullopt here can only mean an unknown name.
        request.hours = hours_of(o.hours);
        if (!request.hours)
            return "--hours " + o.hours + " is no mode of operation: give unlimited, day, night or critical";
    }
    // The assignment inside the test is intended: the efficiency stays unset when the option was
    // not given, and when it cannot be read efficiency_of has put the message in `problem`.
    if (!o.efficiency.empty() && !(request.efficiency = efficiency_of(o.efficiency, problem)))
        return problem;
    if (request.question == near_question::site) {
        std::optional<geo_point> at = site_of(o.site, problem);
        if (!at)
            return problem;
        std::optional<double> height = site_height_m(o.height, problem);
        if (!height)
            return problem;
        // Written only after both texts were read, so a refused request leaves `site` as the
        // caller made it.
        site.latitude_deg = at->lat_deg;
        site.longitude_deg = at->lon_deg;
        site.overall_height_m = *height;
    }
    return "";
}

// Only two questions can arrive here, because read_request refuses --exhibit with --all; without
// --station it is therefore the site's.
std::string exhibit_text(const near_options& o, const near_answer& answer, const fcc::asr_structure& site,
    const std::vector<const near_extra_columns*>& extras, const std::vector<near_studied>& studied)
{
    std::vector<near_exhibit_study> studies;
    // These entries point at the runs inside `studied`, and the call below also passes the
    // addresses of `answer` and `site`. The caller owns all of them and keeps them until the text
    // is made.
    for (const near_studied& s : studied)
        studies.push_back({s.system, &s.run});
    bool station = !o.station.empty();
    exhibit_context context{.program = invocation_program(), .command = invocation_text()};
    if (station)
        context.inputs.push_back(near_exhibit_files("--asr", o.asr));
    context.inputs.push_back(near_exhibit_files("--am", o.am));
    context.inputs.push_back(near_exhibit_records(answer.systems, answer));
    return near_exhibit({.question = station ? near_question::station : near_question::site,
                            .answer = &answer,
                            .asked = visible_text(station ? o.station : o.site, message_limit),
                            .site = station ? nullptr : &site,
                            .extras = extras,
                            .studies = studies,
                            .textbook_reach = o.textbook_reach,
                            .estimated = !o.efficiency.empty()},
        context);
}

// Returns 0 when everything was written, 1 when everything was written but some pairs have no
// result from the cross-check or the study, and 2 when reading the data or putting an output in
// place failed. Usage errors and outputs that cannot be opened return what usage_error and
// input_error give.
int near_mode_run()
{
    const near_options& o = options;
    near_request request;
    fcc::asr_structure site;
    std::string problem = read_request(o, request, site);
    // Each check runs only if those before it found nothing, so the first problem is the one
    // reported.
    if (problem.empty())
        problem = file_roles_clash(near_inputs(o), near_outputs(o));
    // Read after the clash check because mom_flags_read can make the directory for kept decks,
    // which a request refused earlier should not leave behind. The cross-check and the study share
    // these settings.
    mom_settings settings;
    if (problem.empty() && (o.mom.on || o.study))
        problem = mom_flags_read(o.mom, settings);
    // Refused even when --mom is given too, since the same settings go to both runs.
    if (problem.empty() && o.study && !o.mom.base_loss.empty())
        problem = "--base-loss " + o.mom.base_loss +
            " is for the cross-check: the study's model is lossless, as 47 CFR 1.30002(c) asks";
    if (!problem.empty())
        return usage_error(problem);

    // Declared outside the try block because the answer is made from them and their skipped
    // records are written near the end. A failure to read returns before any output is opened.
    fcc::asr_data asr;
    fcc::am_data am;
    try {
        fcc::fcc_data read = fcc::read_asr_and_am(
            o.asr, {.every_status = o.every_status}, o.am, {.every_record = o.every_record});
        asr = std::move(read.asr);
        am = std::move(read.am);
    } catch (const fcc::input_error& error) {
        std::fprintf(stderr, "kelmovix: %s\n", visible_text(error.what(), message_limit).c_str());
        return 2;
    } catch (const fcc::datum_error& error) {
        std::fprintf(stderr, "kelmovix: %s\n", visible_text(error.what(), message_limit).c_str());
        return 2;
    }
    tell_summary("ASR", asr.summary);
    tell_summary(am.layout.empty() ? "AM" : am.layout, am.summary);

    // `site` is passed whatever the question, but it is filled in only for --site.
    near_answer answer = answer_near(request, asr, am, &site);
    if (!answer.error.empty())
        return usage_error("--station " + o.station + ": " + answer.error);

    // An output that cannot be opened ends the run here, before the cross-check and the study
    // start. Opening does not yet put the file in place; finish() does that below.
    output_target out;
    std::string failure = out.open(o.output);
    if (!failure.empty())
        return input_error(failure);
    output_target skipped;
    if (!o.skipped.empty() && !(failure = skipped.open(o.skipped)).empty())
        return input_error(failure);
    map_output maps;
    if (!(failure = maps.open(o.maps)).empty())
        return input_error(failure);
    output_target exhibit;
    if (!o.exhibit.empty() && !(failure = exhibit.open(o.exhibit)).empty())
        return input_error(failure);

    // `extras` holds pointers to `mom` and `study`, so both must stay in this scope until the last
    // row and the exhibit are written. The cross-check goes in before the study.
    std::vector<const near_extra_columns*> extras;
    near_extra_columns mom, study;
    if (o.mom.on) {
        // The efficiency can be taken without a test: --mom needs --efficiency, and read_request
        // has returned an error if its value could not be read.
        mom = near_mom_run(answer, settings, *request.efficiency);
        extras.push_back(&mom);
    }
    std::vector<near_study_file> towers;
    std::vector<near_studied> studied;
    if (o.study) {
        // A null pointer stands for a result nobody will use: tower files are collected only for
        // --towers-out, and the runs only for the exhibit.
        study = near_study_run(answer, settings, o.towers_out.empty() ? nullptr : &towers,
            o.exhibit.empty() ? nullptr : &studied);
        extras.push_back(&study);
    }
    // The clash check is made again now that the tower files have names. Nothing has been put in
    // place yet, so a clash found here leaves every output as it was.
    std::vector<file_role> outputs = near_outputs(o);
    for (const near_study_file& file : towers)
        outputs.push_back({"--towers-out", (std::filesystem::path(o.towers_out) / file.name).string()});
    if (std::string clash = file_roles_clash(near_inputs(o), outputs); !clash.empty())
        return usage_error(clash);
    std::string text = o.json ? near_json_begin() : near_csv_header(extras);
    for (std::size_t r = 0; r < answer.rows.size(); r++) {
        if (o.json)
            near_json_append(text, answer.rows[r], r, extras);
        else
            near_csv_append(text, answer.rows[r], r, o.spreadsheet_safe, extras);
        // Written a piece at a time: a nationwide answer need not be held twice.
        if (text.size() > (1u << 20)) {
            out.write(text);
            text.clear();
        }
    }
    // Writes what the loop left, which is at most 1 MiB. With no rows that is the CSV header
    // alone, or the JSON's beginning and end.
    out.write(o.json ? text + near_json_end(answer.rows.size()) : text);
    for (const near_row& row : answer.rows)
        draw(maps, row);
    if (!o.skipped.empty())
        skipped.write(skipped_csv(asr.summary, am.summary));
    if (!o.exhibit.empty())
        exhibit.write(exhibit_text(o, answer, site, extras, studied));

    // After the first failure nothing more is put in place; what is left is dropped.
    failure = out.finish();
    if (failure.empty() && !o.skipped.empty())
        failure = skipped.finish();
    if (failure.empty())
        failure = maps.close();
    if (failure.empty() && !o.exhibit.empty())
        failure = exhibit.finish();
    // The tower files come last and are opened, written and finished one at a time. If the third
    // fails, the first two stay in place and the rest are not tried.
    for (std::size_t i = 0; failure.empty() && i < towers.size(); i++)
        failure = write_whole((std::filesystem::path(o.towers_out) / towers[i].name).string(), towers[i].text);
    if (!failure.empty()) {
        std::fprintf(stderr, "kelmovix: %s\n", failure.c_str());
        return 2;
    }
    // Goes to standard error, since standard output may be carrying the pairs themselves.
    std::fprintf(stderr, "kelmovix: %zu %s\n", answer.rows.size(), answer.rows.size() == 1 ? "pair" : "pairs");
    // The files are already in place at this point, so the status 1 tells a script that the answer
    // is there but has gaps.
    if (mom.failed || study.failed) {
        std::fprintf(stderr, "kelmovix: the %s had no result for some pairs: see its error column\n",
            mom.failed ? "cross-check" : "study");
        return 1;
    }
    return 0;
}

// In a raw string the backslashes at the line ends are printed as they stand, so the examples can
// be pasted into a shell.
const char footer[] = R"(Examples:
  kelmovix near --asr r_tower.zip --am lms/ --station KZZ1 --efficiency 0.5
  kelmovix near --am lms/ --site 38.5,-97.75 --height 60m
  kelmovix near --asr r_tower.zip --am lms/ --all --output pairs.csv \
      --skipped skipped.csv --geojson pairs.geojson
  kelmovix near --asr r_tower.zip --am lms/ --station KZZ1 --efficiency 0.5 \
      --mom --study --towers-out studies/
  kelmovix near --am lms/ --site 38.5,-97.75 --height 60m --exhibit notice.html

Distances and electrical heights are counted in the physical wavelength; a pair
is borderline where the datum's accuracy or a 300/f wavelength would flip them.)";

} // namespace

// Hands over the two functions that share `options`: `run` has its values only after `add_options`
// was called and the command line parsed.
cli_mode near_mode()
{
    return {.name = "near",
        .help = "from the FCC's ASR and AM data, the 1.30002 pairs of stations and structures",
        .footer = footer,
        .add_options = near_mode_add_options,
        .run = near_mode_run};
}
