/*
 * Runs nec2c on a deck in a private directory and turns what it wrote into text or parsed results.
 * The work of a run is in run_text; the public calls wrap it with deck formatting and parsing, and
 * nec_run_checked adds the gate and tests of what the output holds. Failures travel as text in an
 * error field, empty on success. Only nec_run_checked uses options.gate, so a caller of the other
 * two that wants its run counted must put nec_run_gate_begin and nec_run_gate_end around the call.
 */
#include "mom/nec_run.h"

#include "process/process.h"

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const char install_hint[] = "; install it (Debian package nec2c)";

// A null `output` means none could be read, and then just the deck is kept. The first write that
// fails ends the work and its cause is returned.
std::string keep_copies(
    const deck_keeper& keeper, const std::string& name, const std::string& deck, const std::string* output)
{
    std::string cause = deck_keeper_write(keeper, name + ".nec", deck);
    if (cause.empty() && output)
        cause = deck_keeper_write(keeper, name + ".out", *output);
    return cause;
}

bool is_program(const fs::path& path)
{
    std::error_code ec;
    // A directory can pass the X_OK test too, so the file type is tested first. With `ec` a path
    // that cannot be examined counts as no program instead of throwing.
    return fs::is_regular_file(path, ec) && access(path.c_str(), X_OK) == 0;
}

nec_text_run run_text(const std::string& deck_text, const std::string& name, const nec_run_options& options)
{
    nec_text_run out{};
    std::string dir = process_private_dir("nec2c", out.error);
    if (dir.empty())
        return out;
    fs::path deck_path = fs::path(dir) / "deck.nec";
    fs::path output_path = fs::path(dir) / "deck.out";
    fs::path messages_path = fs::path(dir) / "messages";
    bool has_output = false;
    if (!process_write_file(deck_path.string(), deck_text)) {
        out.error = "cannot write the nec2c deck in " + dir;
    } else {
        // Named from inside the directory: nec2c refuses a file name longer than 80 bytes, which
        // a deep TMPDIR reaches.
        process_result run = process_run({options.program, "-i", deck_path.filename().string(), "-o",
                                             output_path.filename().string()},
            messages_path.string(), messages_path.string(), options.time_limit_s, dir);
        // Kept apart from the error text because the gate counts time-outs, not other failures.
        out.timed_out = run.timed_out;
        std::string unread;
        // Read before the run is judged, so that a failed run still hands back what it printed.
        out.output = process_read_bounded(output_path.string(), unread);
        has_output = unread.empty();
        std::error_code ec;
        // For a missing file file_size returns the largest value and sets `ec`; without the `!ec`
        // test that would pass for a flood.
        bool flooded = fs::file_size(output_path, ec) > process_output_limit && !ec;
        if (run.not_found) {
            out.error = run.error + install_hint;
        } else if (flooded) {
            out.error = process_flooded(options.program);
        } else if (!run.error.empty()) {
            // nec2c tells of a faulty card in its output file, not on stderr
            std::string said = process_last_line(output_path.string());
            bool told = process_last_line(messages_path.string()).size() > 0;
            // The output's last line is added only when the messages file has none: "E" and
            // "faulty card" become "E: faulty card".
            out.error = run.error + (told || said.empty() ? "" : ": " + said);
        } else if (!fs::exists(output_path, ec)) {
            out.error = options.program + " ended without writing its output";
        } else if (!has_output) {
            out.error = options.program + "'s output cannot be read: " + unread;
        }
    }
    // Copies are made for failed runs too. A copy that cannot be written makes a good run an
    // error, but never replaces the run's own cause.
    if (options.keep_deck) {
        std::string kept =
            keep_copies(*options.keep_deck, name, deck_text, has_output ? &out.output : nullptr);
        if (out.error.empty())
            out.error = kept;
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
    return out;
}

nec_output run_once(
    const nec_deck& deck, const std::string& name, const nec_run_options& options, bool& timed_out)
{
    nec_text_run run = run_text(nec_deck_text(deck), name, options);
    // Set before the error is looked at, so callers can read it on both returns.
    timed_out = run.timed_out;
    if (!run.error.empty()) {
        nec_output failed{};
        failed.error = run.error;
        return failed;
    }
    return nec_output_parse(run.output);
}

} // namespace

std::string nec_run_find(const std::string& program)
{
    std::string missing = program + " was not found on PATH" + install_hint;
    if (program.find('/') != std::string::npos)
        return is_program(program) ? "" : missing;
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "";
    // The `<=` lets a trailing empty entry count: "/bin:" has size 5, so after "/bin" start is 5,
    // the entry is empty and "." is tried; then start is 6 and the loop ends. An unset PATH
    // likewise gives the one entry ".".
    for (std::size_t start = 0; start <= dirs.size();) {
        std::size_t end = std::min(dirs.find(':', start), dirs.size());
        // an empty entry is the working directory, as the shell takes it
        std::string dir = end == start ? "." : dirs.substr(start, end - start);
        if (is_program(fs::path(dir) / program))
            return "";
        start = end + 1;
    }
    return missing;
}

nec_text_run nec_run_text(
    const std::string& deck_text, const std::string& name, const nec_run_options& options)
{
    return run_text(deck_text, name, options);
}

nec_output nec_run(const nec_deck& deck, const std::string& name, const nec_run_options& options)
{
    bool timed_out;
    return run_once(deck, name, options, timed_out);
}

nec_output nec_run_checked(
    const nec_deck& deck, const std::string& prefix, const std::string& what, const nec_run_options& options)
{
    // A refused run was not counted as running, so this return must not call nec_run_gate_end.
    std::string refusal = options.gate ? nec_run_gate_begin(*options.gate, prefix) : "";
    if (!refusal.empty()) {
        nec_output skipped{};
        skipped.error = what + " run: " + refusal;
        return skipped;
    }
    bool timed_out;
    nec_output out = run_once(deck, prefix + "-" + what, options, timed_out);
    // Called before the output is judged, on failure as on success. A return placed between begin
    // and end would leave the run counted for good, and other runs could then wait forever.
    if (options.gate)
        nec_run_gate_end(*options.gate, prefix, timed_out, options.time_limit_s);
    size_t points = static_cast<size_t>(nec_pattern_points(deck));
    if (!out.error.empty())
        out.error = what + " run: " + out.error;
    else if (out.pattern.size() != points)
        out.error = what + " run: nec2c output has " + std::to_string(out.pattern.size()) +
            " pattern points, not " + std::to_string(points);
    else if (!deck.sources.empty() && deck.sources[0].excitation == nec_excitation::base_voltage &&
        !out.has_input)
        out.error = what + " run: nec2c output has no input impedance";
    return out;
}
