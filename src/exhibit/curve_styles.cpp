#include "exhibit/curve_styles.h"

#include <array>

const stroke_style limit_curve = {"#a6a6a6", 5.0, {}};
const stroke_style alone_curve = {"#0b4ea2", 1.5, {5.0, 3.0}};
const stroke_style with_curve = {"#c8102e", 2.2, {}};
// a dash and dot in dark green: darker than the limit's band in grey, apart from the solid red
const stroke_style detuned_curve = {"#00703c", 2.2, {10.0, 4.0, 2.0, 4.0}};
const stroke_style zero_line = {"#000000", 1.4, {}};
const stroke_style grid_line = {"#d0d0d0", 0.8, {}};

const stroke_style& structure_curve(size_t index)
{
    static const std::array<stroke_style, 5> styles = {{
        {"#0b4ea2", 1.5, {5.0, 3.0}},
        {"#8c4a00", 1.5, {1.5, 2.5}},
        {"#6a3d9a", 1.5, {8.0, 3.0, 2.0, 3.0}},
        {"#00707a", 1.5, {12.0, 4.0}},
        {"#4d4d4d", 1.5, {3.0, 2.0, 3.0, 2.0, 8.0, 2.0}},
    }};
    return styles[index % styles.size()];
}
