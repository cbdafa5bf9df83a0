// Pictures drawn by gnuplot, run as a separate process on files of its own.
#pragma once

#include "files/output_target.h"

#include <optional>
#include <string>

enum class plot_format { svg, png, pdf };

// The format a file's extension names (.svg, .png, .pdf in any case); none for any other.
std::optional<plot_format> plot_format_of(const std::string& path);

// "" where `path` names one of those formats, else the message that says so of `subject`, the
// path as the caller names it ("--plot x.gif").
std::string plot_format_problem(const std::string& subject, const std::string& path);

// A picture's size: in pixels for SVG and PNG, as gnuplot's size text for PDF, and the SVG's name.
struct plot_page {
    int width_px;
    int height_px;
    const char* pdf_size;
    const char* svg_name;
};
// The script's first line: the terminal that draws `format` on a white page of this size.
std::string plot_terminal(plot_format format, const plot_page& page);

// A text as one of gnuplot's double-quoted strings: a newline in it as \n, the other
// control characters dropped.
std::string plot_quoted(const std::string& text);

// The name under which `plot_draw` hands gnuplot its data: the script reads it by this name.
constexpr const char* plot_data_name = "data.csv";

// Draws `script` over `data` with gnuplot into `out`, opened and put in place by the caller, so
// that a run's other outputs can be put in place with it or not at all; returns the cause when
// it could not. An SVG's own title, which gnuplot can only set to a name, becomes `svg_title`
// where that is given.
std::string plot_draw(const std::string& script, const std::string& data, output_target& out,
    double time_limit_s, const std::string& svg_title = "");
