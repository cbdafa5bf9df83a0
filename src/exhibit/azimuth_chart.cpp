/*
 * Draws curves of decibels against azimuth as an SVG picture with a grid, a zero line, a legend
 * and, if given, a mark. azimuth_chart_svg first takes the decibel range from the curves and puts
 * it in an azimuth_frame, through which the axes, curves, mark and zero label are then placed. The
 * values of a curve are taken as evenly spaced around the circle from azimuth 0.
 */
#include "exhibit/azimuth_chart.h"

#include "exhibit/chart_parts.h"
#include "exhibit/curve_styles.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr double width = 800.0;
constexpr double left = 70.0, right = width - 24.0;
constexpr double top = 70.0, bottom = 400.0;
constexpr double legend_top = bottom + 74.0;

// Turns azimuth and decibels into picture coordinates. `high` must be above `low`, as at() divides
// by their difference; azimuth_chart_range keeps them at least 10 apart. With -10 to 10, 0 dB at
// 90 degrees falls at x = 70 + 706 / 4 = 246.5 and y = 400 - 330 / 2 = 235.
struct azimuth_frame {
    double low, high;

    svg_point at(double azimuth_deg, double db) const
    {
        // A value outside the range runs along the plot's edge instead of leaving it.
        double clipped = std::clamp(db, low, high);
        return {left + (right - left) * azimuth_deg / 360.0,
            bottom - (bottom - top) * (clipped - low) / (high - low)};
    }
};

std::string db_text(double db)
{
    char text[32];
    // The signed format would write zero as "+0".
    std::snprintf(text, sizeof text, db == 0.0 ? "0" : "%+.0f", db);
    return text;
}

void draw_axes(svg_picture& picture, const azimuth_frame& frame, const azimuth_chart& chart)
{
    double step = azimuth_chart_tick_db(frame.low, frame.high);
    // Starts at the first multiple of the step inside the range: a low of -15 with a step of 2
    // starts at -14. The 1e-9 keeps the topmost line when the sum comes out slightly high.
    for (double db = std::ceil(frame.low / step) * step; db <= frame.high + 1e-9; db += step) {
        svg_point p = frame.at(0, db);
        picture.line({left, p.y}, {right, p.y}, grid_line);
        picture.text({left - 6, p.y + 4}, db_text(db), 11, text_anchor::end);
    }
    for (int az = 0; az <= 360; az += 30) {
        svg_point p = frame.at(az, frame.low);
        picture.line({p.x, top}, {p.x, bottom}, grid_line);
        picture.text({p.x, bottom + 18}, std::to_string(az), 11, text_anchor::middle);
    }
    picture.rect({left, top}, right - left, bottom - top, "none", {"#4d4d4d", 1.0, {}});
    picture.text({(left + right) / 2, bottom + 40}, "azimuth, degrees true", 12, text_anchor::middle);
    picture.text({left, top - 8}, chart.value_label, 12, text_anchor::start);
}

void draw_curve(svg_picture& picture, const azimuth_frame& frame, const plot_curve& curve)
{
    std::vector<svg_point> points;
    size_t n = curve.values.size();
    // the last point is azimuth 0 again, at 360
    for (size_t i = 0; i <= n && n > 0; i++)
        points.push_back(frame.at(360.0 * i / n, curve.values[i % n]));
    picture.polyline(points, curve.style);
}

// The label beside the point, toward the plot's middle, near the top edge or, for a point near
// it, the bottom one, with a short leader to it.
void draw_azimuth_mark(svg_picture& picture, const azimuth_frame& frame, const plot_mark& mark)
{
    svg_point point = frame.at(mark.azimuth_deg, mark.value);
    bool on_right = mark.azimuth_deg > 180.0;
    double x = on_right ? point.x - 16.0 : point.x + 16.0;
    double y = top + 18.0;
    // Each element of the label takes 15 units. With two, a point above y = 130 would be too near
    // the label at the top, which then starts at 400 - 12 - 15 = 373.
    if (point.y < top + 30.0 + 15.0 * mark.label.size())
        y = bottom - 12.0 - 15.0 * (mark.label.size() - 1);
    draw_mark(picture, point, mark, {x, y}, on_right ? text_anchor::end : text_anchor::start);
}

// The zero line's label goes over the stretch of 90 degrees where the curves stay lowest, so that
// it crosses none of them where it can.
double zero_label_azimuth(const std::vector<plot_curve>& curves)
{
    double best = 270.0, lowest = INFINITY;
    for (double start : {270.0, 0.0, 135.0}) {
        double highest = -INFINITY;
        for (const plot_curve& c : curves) {
            size_t n = c.values.size();
            for (size_t i = 0; i < n; i++) {
                double az = 360.0 * i / n;
                if (az >= start && az <= start + 90.0 && std::isfinite(c.values[i]))
                    highest = std::max(highest, c.values[i]);
            }
        }
        // Being strict, the test lets the earlier stretch win a tie, and curves without a finite
        // value give 270.
        if (highest < lowest) {
            lowest = highest;
            best = start;
        }
    }
    return best;
}

} // namespace

void azimuth_chart_range(const std::vector<plot_curve>& curves, double& low, double& high)
{
    low = 0.0, high = 0.0;
    for (const plot_curve& c : curves)
        for (double v : c.values)
            if (std::isfinite(v)) {
                // Both ends start from 0, so the zero line is always inside. Values under the
                // floor count as the floor, so that a deep null does not stretch the scale.
                low = std::min(low, std::max(v, azimuth_chart_floor_db));
                high = std::max(high, v);
            }
    // Rounded outward to multiples of 5, with at least 5 on each side: a low of -7.2 and a high of
    // 3.1 become -10 and 5.
    low = std::min(std::floor(low / 5.0) * 5.0, -5.0);
    high = std::max(std::ceil(high / 5.0) * 5.0, 5.0);
}

double azimuth_chart_tick_db(double low, double high)
{
    // Takes the finest step that cuts the range into ten parts or fewer: a range of 15 gets 2, one
    // of 60 gets 10.
    for (double step : {1.0, 2.0, 5.0})
        if ((high - low) / step <= 10.0)
            return step;
    return 10.0;
}

std::string azimuth_chart_svg(const azimuth_chart& chart)
{
    // The height grows with the rows of the legend, so it is worked out before the picture is
    // made.
    double height = legend_top + legend_rows(chart.curves.size()) * legend_row_height + 8.0;
    svg_picture picture(width, height, chart.title);
    azimuth_frame frame{};
    azimuth_chart_range(chart.curves, frame.low, frame.high);
    draw_titles(picture, width / 2, chart.title, chart.subtitle);
    draw_axes(picture, frame, chart);
    svg_point zero = frame.at(0, 0);
    picture.line({left, zero.y}, {right, zero.y}, zero_line);
    for (const plot_curve& curve : chart.curves)
        draw_curve(picture, frame, curve);
    // The text starts 6 degrees into the chosen stretch, at 276 for the one from 270.
    svg_point label = frame.at(zero_label_azimuth(chart.curves) + 6.0, 0.0);
    picture.text({label.x, label.y - 5}, chart.zero_label, 11, text_anchor::start, false, "#000000", true);
    if (chart.mark)
        draw_azimuth_mark(picture, frame, *chart.mark);
    draw_legend(picture, chart.curves, legend_top, 40.0, width - 40.0);
    return picture.markup();
}
