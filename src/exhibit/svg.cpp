/*
 * Collects a picture as SVG text: each drawing call appends one element or more to a body string,
 * or nothing when a position is not finite, and the final call wraps the body in the root element.
 * Later elements cover earlier ones, so callers draw from back to front. Coordinates and sizes
 * pass through the number formatter, and strings through the escaper, on their way in.
 */
#include "exhibit/svg.h"

#include "exhibit/markup.h"

#include <cmath>

namespace {

// Begins with a space, so that attributes can be strung straight after a tag's name or each other.
// The value is escaped here and must be passed raw; the name is written as it is.
std::string attribute(const char* name, const std::string& value)
{
    return std::string(" ") + name + "=\"" + markup_escaped(value) + "\"";
}

std::string stroke_attributes(const stroke_style& style)
{
    std::string out =
        attribute("stroke", style.colour) + attribute("stroke-width", markup_number(style.width));
    // An empty list means a solid line and leaves the attribute out; {5, 3} is written as "5.00
    // 3.00".
    if (!style.dashes.empty()) {
        std::string dashes;
        for (double d : style.dashes)
            dashes += (dashes.empty() ? "" : " ") + markup_number(d);
        out += attribute("stroke-dasharray", dashes);
    }
    return out;
}

std::string points_text(const std::vector<svg_point>& points)
{
    std::string out;
    for (const svg_point& p : points)
        out += (out.empty() ? "" : " ") + markup_number(p.x) + "," + markup_number(p.y);
    return out;
}

// Checked before drawing because markup_number writes "0" for a value that is not finite, which
// would pull a shape to the picture's edge.
bool finite(svg_point p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}

const char* anchor_name(text_anchor anchor)
{
    switch (anchor) {
    case text_anchor::middle: return "middle";
    case text_anchor::end: return "end";
    default: return "start";
    }
}

} // namespace

svg_picture::svg_picture(double width, double height, const std::string& title)
    : width_(width), height_(height), title_(title)
{
}

void svg_picture::line(svg_point from, svg_point to, const stroke_style& style)
{
    if (!finite(from) || !finite(to))
        return;
    body_ += "<line" + attribute("x1", markup_number(from.x)) + attribute("y1", markup_number(from.y)) +
        attribute("x2", markup_number(to.x)) + attribute("y2", markup_number(to.y)) +
        stroke_attributes(style) + "/>\n";
}

void svg_picture::polyline(const std::vector<svg_point>& points, const stroke_style& style)
{
    // Holds the points since the last gap. With A, B, a point that is not finite, then C, D, two
    // separate lines result, and nothing bridges the gap.
    std::vector<svg_point> run;
    auto draw = [&] {
        if (run.size() >= 2)
            body_ += "<polyline" + attribute("points", points_text(run)) + attribute("fill", "none") +
                stroke_attributes(style) + attribute("stroke-linejoin", "round") + "/>\n";
        // Cleared even when too short to draw, so that a lone point is not joined to the run after
        // the gap.
        run.clear();
    };
    for (const svg_point& p : points) {
        if (finite(p))
            run.push_back(p);
        else
            draw();
    }
    // The last run has no gap behind it to end it.
    draw();
}

void svg_picture::polygon(
    const std::vector<svg_point>& points, const std::string& fill, const stroke_style& style)
{
    // Leaving out one corner would draw a different shape, so the whole polygon is dropped.
    for (const svg_point& p : points)
        if (!finite(p))
            return;
    body_ += "<polygon" + attribute("points", points_text(points)) + attribute("fill", fill) +
        stroke_attributes(style) + "/>\n";
}

void svg_picture::circle(svg_point centre, double radius, const std::string& fill, const stroke_style& style)
{
    if (!finite(centre) || !std::isfinite(radius))
        return;
    body_ += "<circle" + attribute("cx", markup_number(centre.x)) + attribute("cy", markup_number(centre.y)) +
        attribute("r", markup_number(radius)) + attribute("fill", fill) + stroke_attributes(style) + "/>\n";
}

void svg_picture::rect(
    svg_point corner, double width, double height, const std::string& fill, const stroke_style& style)
{
    if (!finite(corner))
        return;
    // A width or height that is not finite comes out as 0, and SVG shows no rectangle of zero
    // size.
    body_ += "<rect" + attribute("x", markup_number(corner.x)) + attribute("y", markup_number(corner.y)) +
        attribute("width", markup_number(width)) + attribute("height", markup_number(height)) +
        attribute("fill", fill) + stroke_attributes(style) + "/>\n";
}

void svg_picture::text(svg_point at, const std::string& text, double size, text_anchor anchor, bool bold,
    const std::string& colour, bool halo)
{
    if (!finite(at))
        return;
    std::string attributes = attribute("x", markup_number(at.x)) + attribute("y", markup_number(at.y)) +
        attribute("font-size", markup_number(size)) + attribute("text-anchor", anchor_name(anchor)) +
        attribute("fill", colour);
    if (bold)
        attributes += attribute("font-weight", "bold");
    // White outline for text that lies over lines. The paint order puts the stroke beneath the
    // fill; otherwise it would eat into the letters. At size 12 the stroke is 3 wide, of which 1.5
    // shows outside each letter.
    if (halo)
        attributes += attribute("stroke", "#ffffff") + attribute("stroke-width", markup_number(size / 4)) +
            attribute("paint-order", "stroke") + attribute("stroke-linejoin", "round");
    body_ += "<text" + attributes + ">" + markup_escaped(text) + "</text>\n";
}

std::string svg_picture::markup() const
{
    // The viewBox repeats the size, so one unit is one pixel at natural size and the picture can
    // still be scaled by a page's style sheet. The body was escaped as it was built and goes in
    // unchanged. Nothing is modified, so drawing may continue after this call.
    return "<svg xmlns=\"http://www.w3.org/2000/svg\"" + attribute("width", markup_number(width_)) +
        attribute("height", markup_number(height_)) +
        attribute("viewBox", "0 0 " + markup_number(width_) + " " + markup_number(height_)) +
        attribute("font-family", "DejaVu Sans, Arial, Helvetica, sans-serif") + attribute("role", "img") +
        ">\n<title>" + markup_escaped(title_) + "</title>\n" +
        // white under everything, so that a viewer's dark background does not swallow the black
        "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n" + body_ + "</svg>\n";
}
