/*
 * Moves NAD27 positions to NAD83 by running an outside program and reading its answer from a file.
 * convert_positions gathers one point per antenna system, nad27_to_nad83 cuts the points into
 * batches, and run_datum_program writes a batch out, runs the program and has read_shift turn each
 * output line into a datum_shift. An answer belongs to a point by its place alone, so order and
 * count must survive the whole path.
 */
#include "fcc/datum.h"

#include "fcc/fields.h"
#include "formats/number_text.h"
#include "process/process.h"

#include <filesystem>
#include <sstream>

namespace fcc {

namespace {

namespace fs = std::filesystem;

// PROJ's search takes a fraction of a second; a run this long has hung.
constexpr double run_limit_s = 120;
// Points a run takes at once, so that its answer, under 100 bytes a point, stays far inside
// process_output_limit.
constexpr std::size_t most_points = 100000;

const char cannot_move[] = "NAD27 positions cannot be moved to NAD83: ";
const char reinstall_hint[] = " (kelmovix-datum comes with kelmovix: install kelmovix again)";

// Owns the private directory that the batches of one call share; its destructor also runs when a
// batch throws, so the files go then too.
class scratch_dir {
public:
    scratch_dir()
    {
        std::string error;
        path_ = process_private_dir("proj", error);
        if (path_.empty())
            throw datum_error(cannot_move + error);
    }
    ~scratch_dir()
    {
        // The error_code overload keeps a failed removal from throwing out of a destructor.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    scratch_dir(const scratch_dir&) = delete;
    scratch_dir& operator=(const scratch_dir&) = delete;
    std::string file(const char* name) const { return (fs::path(path_) / name).string(); }

private:
    std::string path_;
};

// "LAT<tab>LON<tab>ACCURACY<tab>NAME", or "-" where no transformation covers the point.
bool read_shift(const std::string& line, const nad27_point& given, datum_shift& shift)
{
    if (line == "-") {
        shift = {given.latitude_deg, given.longitude_deg,
            "none: no NAD27 to NAD83 transformation covers this position, taken as it is", std::nullopt};
        return true;
    }
    // In "40.5<tab>-75.25<tab>0.15<tab>NAME" the tabs are at 4, 11 and 16, so the longitude is the
    // 6 characters from 5. After a missing tab the next search starts at 0 again, since npos + 1
    // wraps, so all three are tested before one is used.
    std::size_t first = line.find('\t'), second = line.find('\t', first + 1),
                third = line.find('\t', second + 1);
    if (first == std::string::npos || second == std::string::npos || third == std::string::npos)
        return false;
    std::optional<double> latitude = field_number(std::string_view(line).substr(0, first));
    std::optional<double> longitude = field_number(std::string_view(line).substr(first + 1, second - first - 1));
    std::string accuracy = line.substr(second + 1, third - second - 1);
    shift.transformation = line.substr(third + 1);
    if (!latitude || !longitude || shift.transformation.empty())
        return false;
    shift.latitude_deg = *latitude;
    shift.longitude_deg = *longitude;
    shift.accuracy_m = std::nullopt;
    // "unknown" is a valid answer that leaves the accuracy empty; other text that is not a number
    // rejects the line.
    if (accuracy != "unknown") {
        shift.accuracy_m = field_number(accuracy);
        if (!shift.accuracy_m)
            return false;
    }
    return true;
}

// The points through one run of the program.
std::vector<datum_shift> run_datum_program(
    const std::vector<nad27_point>& points, const proj_programs& programs, const scratch_dir& dir)
{
    std::string input;
    for (const nad27_point& point : points)
        input += shortest_text(point.latitude_deg) + ' ' + shortest_text(point.longitude_deg) + '\n';
    std::string input_path = dir.file("points");
    if (!process_write_file(input_path, input))
        throw datum_error(cannot_move + std::string("cannot write ") + input_path);
    std::vector<std::string> call = {programs.datum};
    if (!programs.cache_dir.empty())
        call.insert(call.end(), {"--cache-dir", programs.cache_dir});
    call.push_back(input_path);
    std::string out = dir.file("out"), messages = dir.file("messages");
    process_result result = process_run(call, out, messages, run_limit_s);
    // The last line of the messages file, if there is one, is added to the cause.
    if (!result.error.empty()) {
        std::string said = process_last_line(messages);
        throw datum_error(cannot_move + result.error + (result.not_found ? reinstall_hint : "") +
            (said.empty() ? "" : ": " + said));
    }
    std::string unread;
    std::string text = process_read_bounded(out, unread);
    if (!unread.empty())
        throw datum_error(cannot_move + programs.datum + "'s output: " + unread);
    std::vector<datum_shift> shifts(points.size());
    std::istringstream lines(text);
    std::size_t count = 0;
    // The count is tested first, so a surplus line throws before points or shifts is indexed past
    // its end. An empty line has no tabs and is refused too.
    for (std::string line; std::getline(lines, line); ++count)
        if (count >= points.size() || !read_shift(line, points[count], shifts[count]))
            throw datum_error(cannot_move + programs.datum + " answered in a form this program does not know: " +
                line.substr(0, 80));
    // Too few lines end the loop quietly; without this test the remaining shifts would pass as
    // positions at 0, 0.
    if (count != points.size())
        throw datum_error(cannot_move + programs.datum + " gave " + std::to_string(count) + " points for " +
            std::to_string(points.size()));
    return shifts;
}

} // namespace

std::vector<datum_shift> nad27_to_nad83(const std::vector<nad27_point>& points, const proj_programs& programs)
{
    std::vector<datum_shift> shifts;
    // No points means no directory and no run, so the program need not be installed.
    if (points.empty())
        return shifts;
    scratch_dir dir;
    for (std::size_t first = 0; first < points.size(); first += most_points) {
        // 250000 points make runs of 100000, 100000 and 50000; min keeps the last one inside the
        // vector.
        std::vector<nad27_point> some(points.begin() + static_cast<std::ptrdiff_t>(first),
            points.begin() + static_cast<std::ptrdiff_t>(std::min(points.size(), first + most_points)));
        std::vector<datum_shift> moved = run_datum_program(some, programs, dir);
        shifts.insert(shifts.end(), moved.begin(), moved.end());
    }
    return shifts;
}

void convert_positions(std::vector<am_antenna_system>& systems, const proj_programs& programs)
{
    std::vector<nad27_point> points;
    points.reserve(systems.size());
    for (const am_antenna_system& system : systems)
        points.push_back({system.nad27_latitude_deg, system.nad27_longitude_deg});
    // The conversion throws before the first assignment or not at all, so a datum_error leaves the
    // systems as they were.
    std::vector<datum_shift> shifts = nad27_to_nad83(points, programs);
    for (std::size_t i = 0; i < systems.size(); ++i)
        systems[i].nad83 = shifts[i];
}

} // namespace fcc
