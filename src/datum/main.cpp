// kelmovix-datum: NAD27 positions to NAD83 through PROJ's library, for `kelmovix near`,
// which is linked whole and so cannot load PROJ itself. Reads "LATITUDE LONGITUDE" lines
// (degrees) and writes, a line each, "LATITUDE<tab>LONGITUDE<tab>ACCURACY<tab>NAME" in NAD83
// with the transformation that moved the point and its stated accuracy in metres (or
// "unknown"), or "-" where no transformation covers the point.
// Usage: kelmovix-datum [--cache-dir DIR] POINTS_FILE
#include "datum/conversion.h"
#include "datum/listing_cache.h"
#include "datum/proj_datum.h"
#include "formats/number_text.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

// std::exit does not unwind the stack, so destructors of the callers' local objects do not run.
[[noreturn]] void fail(const std::string& message)
{
    std::fprintf(stderr, "kelmovix-datum: %s\n", message.c_str());
    std::exit(2);
}

// Splits each line at its first blank: "40.5 -75.25" gives latitude 40.5 and longitude -75.25. One
// line that does not fit, an empty one included, ends the program rather than being skipped, which
// would shift the output lines against the input.
std::vector<geodetic_point> read_points(const std::string& path)
{
    std::ifstream in(path);
    if (!in)
        fail("cannot read " + path);
    std::vector<geodetic_point> points;
    for (std::string line; std::getline(in, line);) {
        geodetic_point point;
        std::size_t blank = line.find(' ');
        if (blank == std::string::npos ||
            !read_decimal(std::string_view(line).substr(0, blank), &point.latitude_deg) ||
            !read_decimal(std::string_view(line).substr(blank + 1), &point.longitude_deg))
            fail(path + ": not a position: " + line);
        points.push_back(point);
    }
    // getline stops the same way at the end of the file and on a read error; only this check tells
    // a cut-off read from a complete one.
    if (in.bad())
        fail("cannot read " + path);
    return points;
}

// Fixed notation with ten decimals, whatever the locale: 40.5 becomes "40.5000000000". The longest
// longitude, "-180.0000000000", takes 15 of the 32 characters.
std::string degrees_text(double degrees)
{
    char text[32];
    auto written = std::to_chars(text, text + sizeof text, degrees, std::chars_format::fixed, 10);
    return std::string(text, written.ptr);
}

} // namespace

int main(int argc, char** argv)
{
    std::string cache_dir, points_path;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // As the last argument, --cache-dir has no value and falls through to the usage error,
        // because a points path may not start with "-".
        if (arg == "--cache-dir" && i + 1 < argc)
            cache_dir = argv[++i];
        else if (points_path.empty() && !arg.starts_with("-"))
            points_path = arg;
        else
            fail("usage: kelmovix-datum [--cache-dir DIR] POINTS_FILE");
    }
    if (points_path.empty())
        fail("usage: kelmovix-datum [--cache-dir DIR] POINTS_FILE");
    std::vector<geodetic_point> points = read_points(points_path);

    PJ_CONTEXT* context = proj_context_create();
    if (!context)
        fail("PROJ cannot start");
    // The lines are collected here and written only at the end, so a PROJ error on the way leaves
    // standard output empty.
    std::string output;
    try {
        std::string installation = installation_of(context);
        // Without a description of the installation a stored listing could not be matched to it,
        // so the empty directory turns the cache off.
        std::vector<datum_operation> ops = cached_operations(installation.empty() ? "" : cache_dir, installation,
            [context] { return search_operations(context); });
        // The index passed to the callback and the one kept in each moved point both refer to ops,
        // which must stay unchanged until the output is built.
        std::vector<moved_point> moved =
            convert_points(points, ops, [&](std::size_t op, const std::vector<geodetic_point>& some) {
                return apply_pipeline(context, ops[op].pipeline, some);
            });
        for (const moved_point& point : moved) {
            // A point that was not moved still gets its line, so that line n of the output belongs
            // to line n of the input.
            if (!point.operation) {
                output += "-\n";
                continue;
            }
            const datum_operation& op = ops[*point.operation];
            std::string accuracy = op.accuracy_m ? shortest_text(*op.accuracy_m) : "unknown";
            output += degrees_text(point.position.latitude_deg) + "\t" + degrees_text(point.position.longitude_deg) +
                "\t" + accuracy + "\t" + op.name + "\n";
        }
    } catch (const proj_error& e) {
        fail(e.what());
    }
    // The search and every pipeline use this context, so it is released only after the last of
    // them.
    proj_context_destroy(context);
    // fwrite may leave the text in a buffer, so the flush is checked as well; otherwise a full
    // disk could go unnoticed and the program would still return 0.
    if (std::fwrite(output.data(), 1, output.size(), stdout) != output.size() || std::fflush(stdout) != 0)
        fail("cannot write the positions");
    return 0;
}
