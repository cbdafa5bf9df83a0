/*
 * Draws the pieces that the plots have in common, each function appending to the picture it is
 * given and keeping nothing between calls, so the order of the calls decides what lies on top.
 */
#include "exhibit/chart_parts.h"

#include "exhibit/curve_styles.h"

namespace {

constexpr double label_size = 12.0;
constexpr double sample_length = 44.0;

} // namespace

size_t legend_rows(size_t curves)
{
    // Rounds up, so that an odd last curve gets a row: 3 curves take 2 rows, none take 0.
    return (curves + 1) / 2;
}

void draw_legend(
    svg_picture& picture, const std::vector<plot_curve>& curves, double top, double left, double right)
{
    double column = (right - left) / 2.0;
    for (size_t i = 0; i < curves.size(); i++) {
        double x = left + (i % 2) * column;
        double y = top + (i / 2) * legend_row_height;
        picture.line({x, y - 4}, {x + sample_length, y - 4}, curves[i].style);
        picture.text({x + sample_length + 8, y}, curves[i].label, label_size);
    }
}

void draw_mark(
    svg_picture& picture, svg_point point, const plot_mark& mark, svg_point label_at, text_anchor anchor)
{
    stroke_style leader = {"#000000", 0.9, {}};
    // Three lines from 80 end at 110: a point below that gets its leader from 115, another from
    // 67, clear of the text either way.
    double last_line = label_at.y + (mark.label.size() - 1) * 15.0;
    // the leader leaves the label on the side that faces the point
    double leader_y = point.y > last_line ? last_line + 5.0 : label_at.y - 13.0;
    picture.line({label_at.x, leader_y}, point, leader);
    // Drawn after the leader, so that the disc covers its end.
    picture.circle(point, 5.5, mark_fill, {"#000000", 1.5, {}});
    for (size_t i = 0; i < mark.label.size(); i++)
        picture.text(
            {label_at.x, label_at.y + i * 15.0}, mark.label[i], label_size, anchor, i == 0, "#000000", true);
}

void draw_titles(svg_picture& picture, double centre, const std::string& title, const std::string& subtitle)
{
    picture.text({centre, 26}, title, 16, text_anchor::middle, true);
    picture.text({centre, 46}, subtitle, 12, text_anchor::middle);
}
