#include "cli/plot.h"

#include "process/process.h"

#include <filesystem>

namespace fs = std::filesystem;

std::string plot_svg(
    const std::string& script, const std::string& data, const std::string& svg_path, double time_limit_s)
{
    std::string error;
    std::string dir = process_private_dir("gnuplot", error);
    if (dir.empty())
        return error;
    fs::path data_path = fs::path(dir) / plot_data_name;
    fs::path script_path = fs::path(dir) / "plot.gp";
    fs::path messages = fs::path(dir) / "messages";
    if (!process_write_file(data_path.string(), data) || !process_write_file(script_path.string(), script))
        error = "cannot write the gnuplot files in " + dir;
    std::error_code ec;
    if (error.empty()) {
        // gnuplot runs in the private directory so that its script names no path, and draws there,
        // so that a failed plot neither leaves half a picture nor spoils a file the user had
        fs::path drawn = fs::path(dir) / "plot.svg";
        process_result run =
            process_run({"gnuplot", "plot.gp"}, drawn.string(), messages.string(), time_limit_s, dir);
        if (run.not_found)
            error = run.error + "; install it (Debian package gnuplot-nox)";
        else if (!run.error.empty())
            error = run.error;
        else
            fs::copy_file(drawn, svg_path, fs::copy_options::overwrite_existing, ec);
        if (ec)
            error = "cannot write " + svg_path + ": " + ec.message();
    }
    fs::remove_all(dir, ec);
    return error;
}
