#include "plots/plot.h"

#include "formats/letter_case.h"
#include "formats/text_line.h"
#include "process/process.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// The extension that names each format a plot is drawn in.
struct format_entry {
    const char* extension;
    plot_format format;
};
constexpr format_entry formats[] = {
    {.extension = ".svg", .format = plot_format::svg},
    {.extension = ".png", .format = plot_format::png},
    {.extension = ".pdf", .format = plot_format::pdf},
};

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

std::optional<plot_format> plot_format_of(const std::string& path)
{
    std::size_t dot = path.rfind('.');
    if (dot == std::string::npos || path.find('/', dot) != std::string::npos)
        return std::nullopt;
    std::string extension = lower_case(path.substr(dot));
    for (const format_entry& entry : formats)
        if (extension == entry.extension)
            return entry.format;
    return std::nullopt;
}

std::string plot_format_problem(const std::string& subject, const std::string& path)
{
    return plot_format_of(path) ? ""
                                : subject + " names no format gnuplot draws here: give .svg, .png or .pdf";
}

// The cairo terminals draw the same picture as the SVG one, in points for the PDF.
std::string plot_terminal(plot_format format, const plot_page& page)
{
    switch (format) {
    case plot_format::svg:
        return printed("set terminal svg size %d,%d dynamic background rgb 'white' name '%s'\n",
            page.width_px, page.height_px, page.svg_name);
    case plot_format::png:
        return printed(
            "set terminal pngcairo size %d,%d background rgb 'white'\n", page.width_px, page.height_px);
    case plot_format::pdf: break;
    }
    return std::string("set terminal pdfcairo size ") + page.pdf_size + "\n";
}

std::string plot_quoted(const std::string& text)
{
    std::string out = "\"";
    for (char c : text) {
        if (c == '\n')
            out += "\\n";
        else if (c == '"' || c == '\\')
            out += std::string("\\") + c;
        else if (static_cast<unsigned char>(c) >= ' ')
            out += c;
    }
    return out + "\"";
}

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
