#include "plots/chart_gnuplot.h"

#include "exhibit/curve_styles.h"
#include "formats/csv.h"
#include "formats/number_text.h"
#include "plots/plot.h"

#include <algorithm>
#include <cmath>

namespace {

// gnuplot's cairo and SVG terminals draw a dash of length 1 about half a pixel long at width 1, and
// scale dashes with the line's width, where the program's own SVG gives lengths in pixels.
constexpr double dash_scale = 2.0;

// gnuplot leaves out a key that does not fit, so the page grows by a row of the key for each
// entry, one a line under the plot.
constexpr int key_row_px = 20;

// The terminal of a page `width` wide and `height` high plus the key's rows, and the settings every
// plot shares.
std::string preamble(plot_format format, int width, int height, size_t key_entries, const char* name)
{
    int tall = height + key_row_px * static_cast<int>(key_entries);
    std::string pdf_size = shortest_text(std::round(width / 0.96) / 100.0) + "in," +
        shortest_text(std::round(tall / 0.96) / 100.0) + "in";
    plot_page page = {.width_px = width, .height_px = tall, .pdf_size = pdf_size.c_str(), .svg_name = name};
    // plain text: the labels' underscores and carets are not sub- and superscripts
    return plot_terminal(format, page) +
        "set encoding utf8\nset termoption noenhanced\n"
        "set datafile separator ','\n"
        "set key below left Left reverse vertical maxcols 1\n";
}

size_t key_entries(const std::vector<plot_curve>& curves, const std::optional<plot_mark>& mark)
{
    return curves.size() + (mark ? 1 : 0);
}

// The mark's place as a data block for the plot command: the plot's own x and y (azimuth and
// radius in polar).
std::string mark_block(double x, double y)
{
    return "$mark << EOD\n" + shortest_text(x) + "," + shortest_text(y) + "\nEOD\n";
}

// A gold disc ringed in black, named in the key by the label's first line: gnuplot has no room
// round a polar plot for a label of its own.
std::string mark_plots(const plot_mark& mark)
{
    return ", $mark using 1:2 with points pt 7 ps 2.0 lc rgb '#000000' notitle, $mark using 1:2 with points "
           "pt 7 ps 1.4 lc rgb '" +
        std::string(mark_fill) + "' title " + plot_quoted(mark.label.front());
}

// Each curve against the azimuth, the data's first column.
std::string curve_plots(const std::vector<plot_curve>& curves)
{
    std::string script;
    for (size_t i = 0; i < curves.size(); i++)
        script += std::string(i == 0 ? "'" + std::string(plot_data_name) + "'" : ", ''") +
            " using 1:" + std::to_string(i + 2) + " with lines " + gnuplot_line_style(curves[i].style) +
            " title " + plot_quoted(curves[i].label);
    return script;
}

// One row an azimuth, the first again at 360 to close the curves: the azimuth, then each curve's
// value by `value_of`, NaN (a gap) where a curve has none.
template <typename Value> std::string curve_data(const std::vector<plot_curve>& curves, Value value_of)
{
    std::string data;
    size_t n = curves.empty() ? 0 : curves.front().values.size();
    for (size_t i = 0; i <= n && n > 0; i++) {
        std::vector<std::string> row = {shortest_text(360.0 * i / n)};
        for (const plot_curve& c : curves) {
            double v = c.values.size() == n ? value_of(c.values[i % n]) : NAN;
            row.push_back(std::isfinite(v) ? shortest_text(v) : "NaN");
        }
        csv_append_row(data, row);
    }
    return data;
}

} // namespace

std::string gnuplot_line_style(const stroke_style& style)
{
    std::string text = "lw " + shortest_text(style.width) + " lc rgb '" + style.colour + "'";
    if (style.dashes.empty())
        return text + " dt solid";
    std::string dashes;
    for (double d : style.dashes)
        dashes += (dashes.empty() ? "" : ",") +
            shortest_text(std::max(1.0, std::round(d * dash_scale / style.width)));
    return text + " dt (" + dashes + ")";
}

gnuplot_job polar_chart_gnuplot(const polar_chart& chart, plot_format format)
{
    const polar_scale& scale = chart.scale;
    std::string outer = shortest_text(scale.outer);
    std::string rtics;
    for (const polar_ring& r : scale.rings())
        rtics += (rtics.empty() ? "" : ", ") + plot_quoted(r.label) + " " + shortest_text(r.at);
    std::string script = preamble(format, 800, 780, key_entries(chart.curves, chart.mark), "study");
    // north up and azimuths clockwise, as engineers read a pattern
    script += "set polar\nset angles degrees\nset theta top clockwise\nset size square\n";
    script += "unset border\nset border polar\nunset xtics\nunset ytics\n";
    script += "set grid r polar 30 lt 1 lw 1 lc rgb '#c0c0c0'\nset ttics 0,30 format '%.0f'\n";
    script += "set rtics (" + rtics + ")\nset rrange [0:" + outer + "]\n";
    script += "set xrange [-" + outer + ":" + outer + "]\nset yrange [-" + outer + ":" + outer + "]\n";
    script += "set title " + plot_quoted(chart.title + "\n" + chart.subtitle) + "\n";
    script += "set xlabel " + plot_quoted(scale.caption() + "; azimuths in degrees true") + "\n";
    if (chart.mark) {
        double az = std::fmod(std::fmod(chart.mark->azimuth_deg, 360.0) + 360.0, 360.0);
        script += mark_block(az, std::min(scale.radius_of(chart.mark->value), scale.outer));
    }
    script += "plot " + curve_plots(chart.curves);
    if (chart.mark)
        script += mark_plots(*chart.mark);
    script += "\n";
    return {script,
        curve_data(chart.curves, [&](double v) { return std::min(scale.radius_of(v), scale.outer); })};
}

gnuplot_job azimuth_chart_gnuplot(const azimuth_chart& chart, plot_format format)
{
    double low, high;
    azimuth_chart_range(chart.curves, low, high);
    std::string script = preamble(format, 960, 560, key_entries(chart.curves, chart.mark), "excess");
    script += "set xrange [0:360]\nset xtics 0,30,360\n";
    script += "set yrange [" + shortest_text(low) + ":" + shortest_text(high) + "]\n";
    script += "set ytics " + shortest_text(azimuth_chart_tick_db(low, high)) + "\n";
    script += "set grid lt 1 lw 1 lc rgb '#d8d8d8'\n";
    script += "set xlabel 'azimuth, degrees true'\nset ylabel " + plot_quoted(chart.value_label) + "\n";
    script += "set title " + plot_quoted(chart.title + "\n" + chart.subtitle) + "\n";
    script += "set arrow 2 from 0,0 to 360,0 nohead " + gnuplot_line_style(zero_line) + " back\n";
    script +=
        "set label 2 " + plot_quoted(chart.zero_label) + " at graph 0.99, first 0 right offset 0,0.7 front\n";
    if (chart.mark)
        script += mark_block(chart.mark->azimuth_deg, std::clamp(chart.mark->value, low, high));
    script += "plot " + curve_plots(chart.curves);
    if (chart.mark)
        script += mark_plots(*chart.mark);
    script += "\n";
    return {script, curve_data(chart.curves, [&](double v) { return std::clamp(v, low, high); })};
}
