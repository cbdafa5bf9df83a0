#include "mom/nec_run.h"

#include "process/process.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace {

std::string keep_copies(
    const fs::path& dir, const std::string& name, const fs::path& deck, const fs::path& output)
{
    std::error_code ec;
    fs::copy_file(deck, dir / (name + ".nec"), fs::copy_options::overwrite_existing, ec);
    if (!ec && fs::exists(output))
        fs::copy_file(output, dir / (name + ".out"), fs::copy_options::overwrite_existing, ec);
    if (ec)
        return "cannot keep the deck " + name + " in " + dir.string() + ": " + ec.message();
    return "";
}

} // namespace

nec_output nec_run(const nec_deck& deck, const std::string& name, const nec_run_options& options)
{
    nec_output out{};
    std::string dir = process_private_dir("nec2c", out.error);
    if (dir.empty())
        return out;
    fs::path deck_path = fs::path(dir) / "deck.nec";
    fs::path output_path = fs::path(dir) / "deck.out";
    fs::path messages_path = fs::path(dir) / "messages";
    if (!process_write_file(deck_path.string(), nec_deck_text(deck))) {
        out.error = "cannot write the nec2c deck in " + dir;
    } else {
        process_result run =
            process_run({options.program, "-i", deck_path.string(), "-o", output_path.string()},
                messages_path.string(), messages_path.string(), options.time_limit_s);
        if (run.not_found) {
            out.error = run.error + "; install it (Debian package nec2c)";
        } else if (!run.error.empty()) {
            // nec2c tells of a faulty card in its output file, not on stderr
            std::string said = process_last_line(output_path.string());
            bool told = process_last_line(messages_path.string()).size() > 0;
            out.error = run.error + (told || said.empty() ? "" : ": " + said);
        } else {
            out = nec_output_parse(process_read_file(output_path.string()));
        }
    }
    if (!options.keep_deck_dir.empty()) {
        std::string kept = keep_copies(options.keep_deck_dir, name, deck_path, output_path);
        if (out.error.empty())
            out.error = kept;
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
    return out;
}

nec_output nec_run_checked(
    const nec_deck& deck, const std::string& prefix, const std::string& what, const nec_run_options& options)
{
    nec_output out = nec_run(deck, prefix + "-" + what, options);
    size_t points = static_cast<size_t>(deck.azimuths);
    if (!out.error.empty())
        out.error = what + " run: " + out.error;
    else if (out.pattern.size() != points)
        out.error = what + " run: nec2c output has " + std::to_string(out.pattern.size()) +
            " pattern points, not " + std::to_string(points);
    else if (deck.excitation == nec_excitation::base_voltage && !out.has_input)
        out.error = what + " run: nec2c output has no input impedance";
    return out;
}
