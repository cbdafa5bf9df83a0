// An SVG picture built element by element, every text and attribute escaped; it stands on its own
// as a file or inline in an HTML page.
#pragma once

#include <string>
#include <vector>

struct svg_point {
    double x, y;
};

// How a line is drawn: its colour (#rrggbb), width in the picture's units and dashes (lengths of
// dash and gap in turn, none for a solid line).
struct stroke_style {
    std::string colour;
    double width;
    std::vector<double> dashes;
};

enum class text_anchor { start, middle, end };

class svg_picture {
public:
    // A picture `width` by `height` units, titled for readers that cannot see it.
    svg_picture(double width, double height, const std::string& title);

    void line(svg_point from, svg_point to, const stroke_style& style);
    // Points that are not finite break the line, so a gap stays a gap.
    void polyline(const std::vector<svg_point>& points, const stroke_style& style);
    // A polygon filled with `fill` (#rrggbb or "none") and drawn with `style`.
    void polygon(const std::vector<svg_point>& points, const std::string& fill, const stroke_style& style);
    void circle(svg_point centre, double radius, const std::string& fill, const stroke_style& style);
    void rect(
        svg_point corner, double width, double height, const std::string& fill, const stroke_style& style);
    // Text whose baseline starts, centres or ends at `at`, in `size` units, bold if asked; a halo
    // of white behind it keeps it readable where it crosses a line.
    void text(svg_point at, const std::string& text, double size, text_anchor anchor = text_anchor::start,
        bool bold = false, const std::string& colour = "#000000", bool halo = false);

    // The <svg> element with everything drawn, in drawing order.
    std::string markup() const;

private:
    double width_, height_;
    std::string title_;
    std::string body_;
};
