/*
 * Builds the text by which an exhibit names its inputs. One function turns a file, or the regular
 * files directly in a directory, into lines of name, size and time; the other walks the antenna
 * systems and the answer's pairs and gives each record a line with its source file and line. They
 * share no state and can be called in either order.
 */
#include "reports/near_exhibit_inputs.h"

#include "formats/visible_text.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <set>

namespace {

namespace fs = std::filesystem;

// "RA.dat, 1234 bytes, modified 2026-12-30 14:02 UTC"
std::string file_line(const fs::path& path)
{
    // The error code overloads report a failure instead of throwing: an unreadable size becomes
    // "size unknown", and an unreadable time just ends the line early.
    std::error_code ec;
    std::uintmax_t bytes = fs::file_size(path, ec);
    std::string line = visible_text(path.filename().string()) + ", " +
        (ec ? "size unknown" : std::to_string(bytes) + " bytes");
    fs::file_time_type written = fs::last_write_time(path, ec);
    if (ec)
        return line;
    std::time_t seconds = std::chrono::system_clock::to_time_t(std::chrono::file_clock::to_sys(written));
    std::tm utc{};
    char text[32];
    if (gmtime_r(&seconds, &utc) && std::strftime(text, sizeof text, "%Y-%m-%d %H:%M UTC", &utc))
        line += ", modified " + std::string(text);
    return line;
}

} // namespace

exhibit_input near_exhibit_files(const std::string& option, const std::string& path)
{
    exhibit_input input{.name = option + " " + visible_text(path), .text = ""};
    std::error_code ec;
    if (!fs::is_directory(path, ec))
        return {input.name, file_line(path) + "\n"};
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(path, ec))
        if (entry.is_regular_file(ec))
            files.push_back(entry.path());
    // A directory is iterated in no specified order, so sorting the paths keeps the text the same
    // from run to run.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files)
        input.text += file_line(file) + "\n";
    return input;
}

exhibit_input near_exhibit_records(
    const std::vector<const fcc::am_antenna_system*>& systems, const near_answer& answer)
{
    exhibit_input input{.name = "The records used", .text = ""};
    // Records are told apart by address, so a station that stands in `systems` and in several
    // pairs gets one line, at its first appearance.
    std::set<const void*> seen;
    auto add = [&](const void* record, const fcc::record_origin& origin, const std::string& what) {
        if (seen.insert(record).second)
            input.text +=
                visible_text(origin.file) + " line " + std::to_string(origin.line) + ": " + what + "\n";
    };
    for (const fcc::am_antenna_system* s : systems)
        add(s, s->origin, s->call_sign + " antenna system " + std::to_string(s->antenna_system_id));
    for (const near_row& r : answer.rows) {
        add(r.station, r.station->origin,
            r.station->call_sign + " antenna system " + std::to_string(r.station->antenna_system_id));
        // A proposed site has no registration number and gets no line here.
        if (!r.structure->registration_number.empty())
            add(r.structure, r.structure->origin, "ASR " + r.structure->registration_number);
    }
    if (input.text.empty())
        input.text = "none: no station or structure was within reach\n";
    return input;
}
