/*
 * Builds the gnuplot script for a chart of re-radiated field against structure height, plus its
 * title and a line listing the inputs. The script puts that title and line at its head, marks each
 * notice height with a vertical line, and plots five curves from plot_data_name. Nothing is drawn
 * or written here; the caller gets text.
 */
#include "plots/sweep_plot.h"

#include "formats/number_text.h"
#include "formats/text_line.h"
#include "model/screening.h"
#include "plots/plot.h"
#include "station/units.h"

namespace {

// The PDF size is the pixel size at 96 to the inch: 960 / 96 = 10 and 600 / 96 = 6.25, so change
// them together.
constexpr plot_page sweep_page = {
    .width_px = 960, .height_px = 600, .pdf_size = "10in,6.25in", .svg_name = "sweep"};

// The heights above which 1.30002 asks for notice, the lower first.
struct notice_height {
    // A reference, so the limit drawn is the screening rule's own and cannot drift from it.
    const screening_rule& rule;
    const char* station;
};
constexpr notice_height notice_heights[] = {
    {.rule = directional_rule, .station = "directional"},
    {.rule = non_directional_rule, .station = "non-directional"},
};

} // namespace

std::string sweep_plot_title()
{
    return "Re-radiated field over structure height: textbook and moment method";
}

std::string sweep_plot_inputs_line(const sweep_plot_inputs& inputs)
{
    const re_rad_inputs& in = inputs.station;
    return printed("%g mV/m at 1 km, ", in.ant_e_fld) + printed("%g MHz, ", in.freq) +
        printed("distance %g km, ", in.dist) + printed("efficiency %g, ", in.effect) +
        printed("radius %g m", inputs.radius_m);
}

std::string sweep_plot_script(const sweep_plot_inputs& inputs, plot_format format)
{
    double first = ant_wl_range.low, last = ant_wl_range.high;
    std::string script = plot_terminal(format, sweep_page);
    script += "set encoding utf8\n";
    // Plain text: the labels' underscores and carets are not sub- and superscripts.
    script += "set termoption noenhanced\n";
    script += "set datafile separator ','\n";
    script += "set title " + plot_quoted(sweep_plot_title() + "\n" + sweep_plot_inputs_line(inputs)) + "\n";
    script += "set key top left box opaque\n";
    script += "set grid\n";
    script += "set xrange [" + shortest_text(first) + ":" + shortest_text(last) + "]\n";
    // The top axis is the bottom one times 360, so a height lines up on both: 0.25 wavelengths
    // sits under 90 degrees.
    script += "set x2range [" + shortest_text(first * 360) + ":" + shortest_text(last * 360) + "]\n";
    // Without nomirror the wavelength tics would repeat on the top edge, among the degree tics.
    script += "set xtics nomirror\n";
    script += "set x2tics 30 nomirror\n";
    script += "set xlabel 'structure height (wavelengths)'\n";
    script += "set x2label 'structure height (electrical degrees)'\n";
    script += "set ylabel 're-radiated field (mV/m at 1 km)'\n";
    for (const notice_height& height : notice_heights) {
        double degrees = height.rule.height_limit_deg;
        std::string at = printed("%g", degrees);
        // "second" places x on the degree axis; "graph" then makes y a fraction of the plot's
        // height, so the line spans it whatever the field's range.
        script += "set arrow from second " + at + ", graph 0 to second " + at +
            ", graph 1 nohead dashtype 2 linecolor rgb 'gray40'\n";
        std::string label = printed("%g\u00b0: %s notice", degrees, height.station);
        script += "set label " + plot_quoted(label) + " at second " + at +
            ", graph 0.03 rotate by 90 left offset -1.2,0 textcolor rgb 'gray40'\n";
    }
    script += "set label " +
        plot_quoted(
            printed("textbook with the efficiency %g; moment method lossless", inputs.station.effect)) +
        " at graph 0.99, graph 0.04 right\n";
    // Columns are matched by position: height in wavelengths, then the five fields in this order.
    // The empty file name '' reuses the one before.
    script += std::string("plot '") + plot_data_name +
        "' using 1:2 with lines linewidth 2 title 'textbook', "
        "'' using 1:3 with lines title 'MoM grounded', "
        "'' using 1:4 with lines title 'MoM insulated', "
        "'' using 1:5 with lines title 'MoM tuned', "
        "'' using 1:6 with lines title 'MoM detuned'\n";
    return script;
}
