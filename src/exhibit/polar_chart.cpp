/*
 * Draws the pattern plot in fixed picture units, with a height that grows with the legend. A value
 * passes through the chart's scale to a radius, is stretched so that the scale's outer value meets
 * the edge circle, and is then turned by its azimuth into a point. Later drawing covers earlier:
 * the grid comes first, then the curves, the ring labels and the mark, with the caption and legend
 * below the circle.
 */
#include "exhibit/polar_chart.h"

#include "exhibit/chart_parts.h"
#include "exhibit/curve_styles.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double width = 800.0;
constexpr double centre_x = width / 2.0;
constexpr double centre_y = 340.0;
constexpr double edge = 250.0;
constexpr double caption_y = centre_y + edge + 48.0;
constexpr double legend_top = caption_y + 26.0;

// Holds a reference, so the scale must outlive the frame.
struct polar_frame {
    const polar_scale& scale;

    // The point of `value` at `azimuth_deg`, north up and clockwise.
    svg_point at(double azimuth_deg, double value) const
    {
        // With an outer value of 50 and a field at the dB reference, the radius is 40 / 50 * 250 =
        // 200. A value beyond the outer one is held on the edge circle.
        double r = scale.radius_of(value) / scale.outer * edge;
        return along(azimuth_deg, std::min(r, edge));
    }

    svg_point along(double azimuth_deg, double r) const
    {
        double a = azimuth_deg * std::numbers::pi / 180.0;
        // SVG's y grows downwards, hence the minus: azimuth 0 lands at the top and 90 at the
        // right.
        return {centre_x + r * std::sin(a), centre_y - r * std::cos(a)};
    }
};

void draw_grid(svg_picture& picture, const polar_frame& frame)
{
    for (int az = 0; az < 360; az += 30) {
        picture.line(frame.along(az, 0), frame.along(az, edge), grid_line);
        svg_point label = frame.along(az, edge + 16);
        picture.text({label.x, label.y + 4}, std::to_string(az), 12, text_anchor::middle);
    }
    stroke_style ring = {"#bdbdbd", 0.8, {}};
    stroke_style reference = {"#6e6e6e", 1.1, {3.0, 3.0}};
    for (const polar_ring& r : frame.scale.rings()) {
        double radius = r.at / frame.scale.outer * edge;
        // The reference ring is known by its label, so this text must match what
        // polar_scale::rings writes.
        bool zero_db = frame.scale.kind == plot_scale::db && r.label == "0 dB";
        picture.circle({centre_x, centre_y}, radius, "none", zero_db ? reference : ring);
    }
    picture.circle({centre_x, centre_y}, edge, "none", {"#4d4d4d", 1.0, {}});
}

// Ring labels last, over the curves, along the spoke a little east of north.
void draw_ring_labels(svg_picture& picture, const polar_frame& frame)
{
    for (const polar_ring& r : frame.scale.rings()) {
        svg_point p = frame.along(8.0, r.at / frame.scale.outer * edge);
        picture.text({p.x + 2, p.y + 4}, r.label, 10, text_anchor::start, false, "#404040", true);
    }
}

void draw_curve(svg_picture& picture, const polar_frame& frame, const plot_curve& curve)
{
    std::vector<svg_point> points;
    size_t n = curve.values.size();
    // Runs one step past the last value and wraps, which closes the curve: 360 values give 361
    // points, the last equal to the first. A curve without values gives no points.
    for (size_t i = 0; i <= n && n > 0; i++)
        points.push_back(frame.at(360.0 * (i % n) / n, curve.values[i % n]));
    picture.polyline(points, curve.style);
}

// The label goes in the corner of the quadrant the point is in, outside the circle, where it
// crosses no curve.
void draw_polar_mark(svg_picture& picture, const polar_frame& frame, const plot_mark& mark)
{
    // The second fmod brings negative azimuths into range: -30 stays -30 after the first and
    // becomes 330.
    double az = std::fmod(std::fmod(mark.azimuth_deg, 360.0) + 360.0, 360.0);
    bool east = az < 180.0;
    bool north = az < 90.0 || az >= 270.0;
    double x = east ? width - 16.0 : 16.0;
    // In the lower half the block is placed by its last line: three lines start at 545 and end at
    // 575, above the circle's bottom at 590.
    double y = north ? 80.0 : centre_y + edge - 15.0 * mark.label.size();
    draw_mark(picture, frame.at(az, mark.value), mark, {x, y}, east ? text_anchor::end : text_anchor::start);
}

} // namespace

std::string polar_chart_svg(const polar_chart& chart)
{
    // Three curves need two legend rows, so the height is 664 + 36 + 8 = 708.
    double height = legend_top + legend_rows(chart.curves.size()) * legend_row_height + 8.0;
    svg_picture picture(width, height, chart.title);
    polar_frame frame{chart.scale};
    draw_titles(picture, centre_x, chart.title, chart.subtitle);
    draw_grid(picture, frame);
    for (const plot_curve& curve : chart.curves)
        draw_curve(picture, frame, curve);
    draw_ring_labels(picture, frame);
    if (chart.mark)
        draw_polar_mark(picture, frame, *chart.mark);
    picture.text(
        {centre_x, caption_y}, chart.scale.caption() + "; azimuths in degrees true", 12, text_anchor::middle);
    draw_legend(picture, chart.curves, legend_top, 40.0, width - 40.0);
    return picture.markup();
}
