#include "fcc/datum.h"

#include "fcc/fields.h"
#include "process/process.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <sstream>

namespace fcc {

namespace {

namespace fs = std::filesystem;

constexpr double run_limit_s = 120;
// Points a cct run takes at once, so that its output stays far inside process_output_limit.
constexpr std::size_t points_a_run = 100000;

const char install_hint[] = " (install the Debian package proj-bin)";

struct operation {
    std::string name;
    std::optional<double> accuracy_m;
    std::vector<std::string> pipeline; // cct's arguments, one a step's option
    double south = 0, west = 0, north = 0, east = 0;
    bool has_area = false;

    bool holds(const nad27_point& point) const
    {
        if (point.latitude_deg < south || point.latitude_deg > north)
            return false;
        // An area across the antimeridian has its west edge east of its east edge.
        if (west <= east)
            return point.longitude_deg >= west && point.longitude_deg <= east;
        return point.longitude_deg >= west || point.longitude_deg <= east;
    }
};

class scratch_dir {
public:
    scratch_dir()
    {
        std::string error;
        path_ = process_private_dir("proj", error);
        if (path_.empty())
            throw datum_error("NAD27 positions cannot be moved to NAD83: " + error);
    }
    ~scratch_dir()
    {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    scratch_dir(const scratch_dir&) = delete;
    scratch_dir& operator=(const scratch_dir&) = delete;
    std::string file(const char* name) const { return (fs::path(path_) / name).string(); }

private:
    std::string path_;
};

// The program's standard output; throws datum_error when it fails.
std::string run(const std::vector<std::string>& argv, const scratch_dir& dir)
{
    std::string out = dir.file("out"), messages = dir.file("messages");
    process_result result = process_run(argv, out, messages, run_limit_s);
    if (!result.error.empty()) {
        std::string said = process_last_line(messages);
        throw datum_error("NAD27 positions cannot be moved to NAD83: " + result.error +
            (result.not_found ? install_hint : "") + (said.empty() ? "" : ": " + said));
    }
    std::string unread;
    std::string text = process_read_bounded(out, unread);
    if (!unread.empty())
        throw datum_error("NAD27 positions cannot be moved to NAD83: " + argv[0] + "'s output: " + unread);
    return text;
}

std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::vector<std::string> projinfo_call(const proj_programs& programs)
{
    return {programs.projinfo, "-s", "EPSG:4267", "-t", "EPSG:4269", "--spatial-test", "intersects",
        "--grid-check", "discard_missing", "--hide-ballpark"};
}

// "ID, NAME, 11 m, AREA" or "ID, NAME, unknown accuracy, AREA": the name and accuracy.
bool read_summary_line(const std::string& line, operation& op)
{
    std::size_t name_at = line.find(", ");
    if (name_at == std::string::npos)
        return false;
    name_at += 2;
    for (std::size_t comma = line.find(", ", name_at); comma != std::string::npos;
         comma = line.find(", ", comma + 2)) {
        std::size_t field = comma + 2;
        std::size_t end = line.find(", ", field);
        std::string value = line.substr(field, end == std::string::npos ? std::string::npos : end - field);
        if (value == "unknown accuracy" ||
            (value.size() > 2 && value.ends_with(" m") &&
                field_number(std::string_view(value).substr(0, value.size() - 2)))) {
            op.name = line.substr(name_at, comma - name_at);
            if (value != "unknown accuracy")
                op.accuracy_m = field_number(std::string_view(value).substr(0, value.size() - 2));
            return true;
        }
    }
    return false;
}

// The last BBOX[south,west,north,east] of a WKT line: the whole operation's.
bool read_bbox(const std::string& wkt, operation& op)
{
    std::size_t at = wkt.rfind("BBOX[");
    if (at == std::string::npos)
        return false;
    double* edges[] = {&op.south, &op.west, &op.north, &op.east};
    std::size_t from = at + 5;
    for (double* edge : edges) {
        std::size_t end = wkt.find_first_of(",]", from);
        if (end == std::string::npos)
            return false;
        std::optional<double> value = field_number(std::string_view(wkt).substr(from, end - from));
        if (!value)
            return false;
        *edge = *value;
        from = end + 1;
    }
    return true;
}

// Each operation projinfo lists comes as "Operation No. N:", a blank line, its summary
// line, then its PROJ string and its WKT, each below a line that names it.
std::vector<operation> list_operations(const proj_programs& programs, const scratch_dir& dir)
{
    std::vector<std::string> call = projinfo_call(programs);
    for (const char* option : {"-o", "PROJ,WKT2:2019", "--single-line"})
        call.push_back(option);
    std::vector<std::string> lines = lines_of(run(call, dir));
    std::vector<operation> ops;
    bool understood = true;
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        if (lines[i].starts_with("Operation No. ")) {
            ops.emplace_back();
            understood = understood && i + 2 < lines.size() && read_summary_line(lines[i + 2], ops.back());
        } else if (lines[i] == "PROJ string:" && !ops.empty()) {
            std::istringstream steps(lines[i + 1]);
            for (std::string step; steps >> step;)
                ops.back().pipeline.push_back(step);
        } else if (lines[i] == "WKT2:2019 string:" && !ops.empty()) {
            ops.back().has_area = read_bbox(lines[i + 1], ops.back());
        }
    }
    if (!understood)
        throw datum_error("NAD27 positions cannot be moved to NAD83: " + programs.projinfo +
            " listed the transformations in a form this program does not know");
    // One without a pipeline or an area cannot be applied, or not where it belongs.
    std::erase_if(ops, [](const operation& op) { return op.pipeline.empty() || !op.has_area; });
    return ops;
}

// The most accurate operation holding the point and not yet tried on it; one of
// unknown accuracy only when there is no other, as PROJ itself chooses.
std::optional<std::size_t> best_operation(
    const std::vector<operation>& ops, const nad27_point& point, const std::vector<bool>& tried)
{
    std::optional<std::size_t> best;
    for (std::size_t i = 0; i < ops.size(); ++i) {
        if (tried[i] || !ops[i].holds(point))
            continue;
        if (!best)
            best = i;
        else if (ops[i].accuracy_m && (!ops[*best].accuracy_m || *ops[i].accuracy_m < *ops[*best].accuracy_m))
            best = i;
    }
    return best;
}

// The points through one operation; a point it cannot move (outside its grid) comes
// back as none.
std::vector<std::optional<nad27_point>> apply(const operation& op, const std::vector<nad27_point>& points,
    const proj_programs& programs, const scratch_dir& dir)
{
    std::vector<std::optional<nad27_point>> moved;
    for (std::size_t first = 0; first < points.size(); first += points_a_run) {
        std::size_t last = std::min(points.size(), first + points_a_run);
        std::string input;
        char line[80];
        // cct reads height and time after the position; the shift steps keep a height.
        for (std::size_t i = first; i < last; ++i) {
            std::snprintf(
                line, sizeof line, "%.10f %.10f 0 0\n", points[i].latitude_deg, points[i].longitude_deg);
            input += line;
        }
        std::string input_path = dir.file("points");
        if (!process_write_file(input_path, input))
            throw datum_error("NAD27 positions cannot be moved to NAD83: cannot write " + input_path);
        std::vector<std::string> call = {programs.cct, "-d", "10"};
        call.insert(call.end(), op.pipeline.begin(), op.pipeline.end());
        call.push_back(input_path);
        // cct fails as a whole when one point fails: its output still has every line.
        std::string out = dir.file("out"), messages = dir.file("messages");
        process_result result = process_run(call, out, messages, run_limit_s);
        if (result.not_found || result.timed_out)
            throw datum_error("NAD27 positions cannot be moved to NAD83: " + result.error +
                (result.not_found ? install_hint : ""));
        std::string unread;
        std::vector<std::string> lines = lines_of(process_read_bounded(out, unread));
        if (!unread.empty())
            throw datum_error(
                "NAD27 positions cannot be moved to NAD83: " + programs.cct + "'s output: " + unread);
        std::size_t before = moved.size();
        for (const std::string& text : lines) {
            if (text.empty())
                continue;
            if (text.starts_with("#")) {
                moved.emplace_back();
                continue;
            }
            std::istringstream numbers(text);
            double latitude = 0, longitude = 0;
            if (numbers >> latitude >> longitude && std::isfinite(latitude) && std::isfinite(longitude))
                moved.push_back(nad27_point{latitude, longitude});
            else if (!text.starts_with(" "))
                moved.emplace_back();
            // else the cause cct gives, indented, below a point it could not move
        }
        if (moved.size() - before != last - first)
            throw datum_error("NAD27 positions cannot be moved to NAD83: " + programs.cct + " gave " +
                std::to_string(moved.size() - before) + " points for " + std::to_string(last - first) +
                (result.error.empty() ? "" : " (" + result.error + ")"));
    }
    return moved;
}

} // namespace

std::vector<datum_shift> nad27_to_nad83(const std::vector<nad27_point>& points, const proj_programs& programs)
{
    std::vector<datum_shift> shifts(points.size());
    if (points.empty())
        return shifts;
    scratch_dir dir;
    std::vector<operation> ops = list_operations(programs, dir);
    std::vector<std::vector<bool>> tried(points.size(), std::vector<bool>(ops.size(), false));
    std::vector<std::size_t> left(points.size());
    for (std::size_t i = 0; i < points.size(); ++i)
        left[i] = i;
    while (!left.empty()) {
        // Each point still to move, by the operation it tries next.
        std::vector<std::vector<std::size_t>> by_operation(ops.size());
        for (std::size_t i : left) {
            std::optional<std::size_t> op = best_operation(ops, points[i], tried[i]);
            if (!op) {
                shifts[i] = {points[i].latitude_deg, points[i].longitude_deg,
                    "none: no NAD27 to NAD83 transformation covers this position, taken as it is",
                    std::nullopt};
                continue;
            }
            by_operation[*op].push_back(i);
        }
        left.clear();
        for (std::size_t op = 0; op < ops.size(); ++op) {
            if (by_operation[op].empty())
                continue;
            std::vector<nad27_point> some;
            for (std::size_t i : by_operation[op])
                some.push_back(points[i]);
            std::vector<std::optional<nad27_point>> moved = apply(ops[op], some, programs, dir);
            for (std::size_t k = 0; k < some.size(); ++k) {
                std::size_t i = by_operation[op][k];
                tried[i][op] = true;
                if (!moved[k]) {
                    left.push_back(i);
                    continue;
                }
                shifts[i] = {
                    moved[k]->latitude_deg, moved[k]->longitude_deg, ops[op].name, ops[op].accuracy_m};
            }
        }
    }
    return shifts;
}

void convert_positions(std::vector<am_antenna_system>& systems, const proj_programs& programs)
{
    std::vector<nad27_point> points;
    points.reserve(systems.size());
    for (const am_antenna_system& system : systems)
        points.push_back({system.nad27_latitude_deg, system.nad27_longitude_deg});
    std::vector<datum_shift> shifts = nad27_to_nad83(points, programs);
    for (std::size_t i = 0; i < systems.size(); ++i)
        systems[i].nad83 = shifts[i];
}

} // namespace fcc
