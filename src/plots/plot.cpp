#include "plots/plot.h"

#include "process/process.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

std::string xml_escaped(const std::string& text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += c;
        }
    }
    return out;
}

// The first <title> of the drawn SVG, gnuplot's name for the plot, says `title` instead.
bool retitled(const fs::path& svg, const std::string& title)
{
    std::ifstream in(svg, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string picture = text.str();
    std::size_t open = picture.find("<title>");
    std::size_t close = picture.find("</title>", open);
    if (open == std::string::npos || close == std::string::npos)
        return true;
    open += std::strlen("<title>");
    picture.replace(open, close - open, xml_escaped(title));
    return process_write_file(svg.string(), picture);
}

// The drawing, written whole into the caller's file; after a failure nothing of it is kept.
std::string write_picture(const std::string& drawn, output_target& out)
{
    std::string error;
    std::string picture = process_read_bounded(drawn, error);
    if (!error.empty())
        return error;
    if (picture.empty())
        return "gnuplot drew nothing";
    return out.write(picture) ? "" : out.finish();
}

} // namespace

std::string plot_draw(const std::string& script, const std::string& data, output_target& out,
    double time_limit_s, const std::string& svg_title)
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
    if (error.empty()) {
        // gnuplot runs in the private directory so that its script names no path, and draws there,
        // so that a failed plot neither leaves half a picture nor spoils a file the user had
        fs::path drawn = fs::path(dir) / "plot";
        process_result run =
            process_run({"gnuplot", "plot.gp"}, drawn.string(), messages.string(), time_limit_s, dir);
        if (run.not_found)
            error = run.error + "; install it (Debian package gnuplot-nox)";
        else if (!run.error.empty())
            error = run.error;
        else if (!svg_title.empty() && !retitled(drawn, svg_title))
            error = "cannot write the gnuplot files in " + dir;
        else
            error = write_picture(drawn.string(), out);
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
    return error;
}
