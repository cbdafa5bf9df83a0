/*
 * Draws the site to scale in a fixed square with a key beneath. The farthest finite coordinate or
 * radius sets the extent, the extent sets the metres in one picture unit, and sites, circles and
 * the scale bar are all sized by that one ratio. Circles go down first, then towers, then
 * structures, so that the later ones stay visible where they meet.
 */
#include "exhibit/site_sketch.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace {

constexpr double width = 800.0;
constexpr double centre_x = 400.0, centre_y = 370.0;
constexpr double half = 290.0;
constexpr double key_top = centre_y + half + 34.0;

struct sketch_frame {
    double metres_per_unit;

    svg_point at(double east_m, double north_m) const
    {
        // At 2 metres a unit, a site 290 m east lies 145 units right of the centre. North is
        // subtracted because SVG's y grows downwards.
        return {centre_x + east_m / metres_per_unit, centre_y - north_m / metres_per_unit};
    }
};

std::string length_text(double metres)
{
    // The %g format drops trailing zeros: 1500 gives "1.5 km" and 500 gives "500 m".
    char text[32];
    if (metres >= 1000.0)
        std::snprintf(text, sizeof text, "%g km", metres / 1000.0);
    else
        std::snprintf(text, sizeof text, "%g m", metres);
    return text;
}

// The farthest of every site and circle from the centre, with a margin.
double sketch_extent(const site_sketch& sketch)
{
    // Starting at 1 keeps the extent above zero for an empty sketch, as the scale divides by it
    // and the bar takes its logarithm. The frame is square, so the larger coordinate counts and
    // not the distance: a site 300 m east and 400 m north needs 400, or 440 with the margin.
    double far = 1.0;
    for (const std::vector<sketch_site>* sites : {&sketch.towers, &sketch.structures})
        for (const sketch_site& s : *sites)
            if (std::isfinite(s.east_m) && std::isfinite(s.north_m))
                far = std::max({far, std::fabs(s.east_m), std::fabs(s.north_m)});
    for (const sketch_circle& c : sketch.circles)
        if (std::isfinite(c.radius_m))
            far = std::max(far, c.radius_m);
    return far * 1.1;
}

void draw_circles(svg_picture& picture, const sketch_frame& frame, const site_sketch& sketch)
{
    for (const sketch_circle& c : sketch.circles) {
        double r = c.radius_m / frame.metres_per_unit;
        picture.circle({centre_x, centre_y}, r, "none", c.style);
    }
    // labels after every circle, inside each circle's north-west, over the lines
    for (const sketch_circle& c : sketch.circles) {
        double r = c.radius_m / frame.metres_per_unit;
        // The point on the circle at 45 degrees: a radius of 200 units puts it about 141 left of
        // the centre and as far up.
        svg_point p = {centre_x - r * std::numbers::sqrt2 / 2, centre_y - r * std::numbers::sqrt2 / 2};
        picture.text({p.x + 8, p.y + 16}, c.label, 11, text_anchor::start, false, c.style.colour, true);
    }
}

void draw_towers(svg_picture& picture, const sketch_frame& frame, const std::vector<sketch_site>& towers)
{
    std::string names;
    for (const sketch_site& t : towers) {
        svg_point p = frame.at(t.east_m, t.north_m);
        // The white outline keeps neighbouring towers apart where their triangles overlap.
        picture.polygon(
            {{p.x, p.y - 7}, {p.x - 6, p.y + 5}, {p.x + 6, p.y + 5}}, "#000000", {"#ffffff", 0.8, {}});
        names += (names.empty() ? "" : ", ") + t.label;
    }
    // the towers stand close at this scale: one label for the array
    if (!towers.empty())
        picture.text({centre_x - 12, centre_y + 20}, names, 12, text_anchor::end, true, "#000000", true);
}

void draw_structures(
    svg_picture& picture, const sketch_frame& frame, const std::vector<sketch_site>& structures)
{
    // Squares first and labels in a second pass, so that no square hides another structure's
    // label.
    for (const sketch_site& s : structures) {
        svg_point p = frame.at(s.east_m, s.north_m);
        picture.rect({p.x - 5, p.y - 5}, 10, 10, s.fill, {"#000000", 1.2, {}});
    }
    for (const sketch_site& s : structures) {
        svg_point p = frame.at(s.east_m, s.north_m);
        // Right of x = 516 the label is set to the left of its square, to keep it from running out
        // of the frame.
        bool west = p.x > centre_x + half * 0.4;
        picture.text({west ? p.x - 10 : p.x + 10, p.y + 4}, s.label, 12,
            west ? text_anchor::end : text_anchor::start, false, "#000000", true);
    }
}

void draw_north_and_scale(svg_picture& picture, const sketch_frame& frame, double extent_m)
{
    double x = centre_x + half - 20, y = centre_y - half + 10;
    picture.polygon({{x, y}, {x - 9, y + 30}, {x, y + 22}, {x + 9, y + 30}}, "#000000", {"#000000", 1.0, {}});
    picture.text({x, y + 46}, "N", 14, text_anchor::middle, true);

    // Must be given the same extent that the frame was made from; the bar then takes at most a
    // third of the 290 units from centre to edge.
    double bar_m = sketch_scale_bar_m(extent_m);
    double length = bar_m / frame.metres_per_unit;
    double left = centre_x - half + 10, base = centre_y + half - 16;
    stroke_style bar = {"#000000", 2.0, {}};
    // Black and white halves let half the length be read too: a 200 m bar changes colour at 100 m.
    picture.rect({left, base - 6}, length / 2, 6, "#000000", bar);
    picture.rect({left + length / 2, base - 6}, length / 2, 6, "#ffffff", bar);
    picture.text({left, base - 12}, "0", 11, text_anchor::middle);
    picture.text(
        {left + length, base - 12}, length_text(bar_m), 11, text_anchor::middle, false, "#000000", true);
}

void draw_key(svg_picture& picture, const site_sketch& sketch)
{
    double x = 40.0;
    picture.polygon({{x + 5, key_top - 11}, {x - 1, key_top + 1}, {x + 11, key_top + 1}}, "#000000",
        {"#000000", 0.8, {}});
    picture.text({x + 18, key_top}, "tower", 12);
    x += 90.0;
    for (const sketch_key& k : sketch.key) {
        picture.rect({x, key_top - 10}, 10, 10, k.fill, {"#000000", 1.2, {}});
        picture.text({x + 16, key_top}, k.meaning, 12);
        // The text's width is estimated at 7 units a byte, as nothing here measures it: a meaning
        // of six letters moves the next entry on by 66.
        x += 24.0 + 7.0 * k.meaning.size();
    }
}

} // namespace

double sketch_scale_bar_m(double extent_m)
{
    // The extent must be above zero. For 1000 the third is 333, the power 100; 200 fits and 500
    // does not, so the bar is 200. The multipliers must rise, since the last that fits wins.
    double power = std::pow(10.0, std::floor(std::log10(extent_m / 3.0)));
    double bar = power;
    for (double m : {2.0, 5.0})
        if (m * power <= extent_m / 3.0)
            bar = m * power;
    return bar;
}

std::string site_sketch_svg(const site_sketch& sketch)
{
    double height = key_top + 14.0;
    svg_picture picture(width, height, sketch.title);
    picture.text({width / 2, 26}, sketch.title, 16, text_anchor::middle, true);
    picture.text({width / 2, 46}, sketch.subtitle, 12, text_anchor::middle);
    double extent = sketch_extent(sketch);
    // One ratio serves both axes, so circles stay round and distances compare in every direction.
    sketch_frame frame{extent / half};
    picture.rect({centre_x - half, centre_y - half}, 2 * half, 2 * half, "none", {"#4d4d4d", 1.0, {}});
    stroke_style cross = {"#d0d0d0", 0.8, {}};
    picture.line({centre_x - half, centre_y}, {centre_x + half, centre_y}, cross);
    picture.line({centre_x, centre_y - half}, {centre_x, centre_y + half}, cross);
    draw_circles(picture, frame, sketch);
    draw_towers(picture, frame, sketch.towers);
    draw_structures(picture, frame, sketch.structures);
    draw_north_and_scale(picture, frame, extent);
    draw_key(picture, sketch);
    return picture.markup();
}
