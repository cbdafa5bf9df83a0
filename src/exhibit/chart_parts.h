// What the program's plots share: the legend under the plot and the label of the marked point.
#pragma once

#include "exhibit/polar_chart.h"
#include "exhibit/svg.h"

#include <string>
#include <vector>

// The rows a legend of `curves` takes in two columns.
size_t legend_rows(size_t curves);
constexpr double legend_row_height = 18.0;

// The legend in two columns, its first row's baseline at `top`, between `left` and `right`.
void draw_legend(
    svg_picture& picture, const std::vector<plot_curve>& curves, double top, double left, double right);

// The marked point and its label at `label_at` (the first line's baseline), joined by a leader.
void draw_mark(
    svg_picture& picture, svg_point point, const plot_mark& mark, svg_point label_at, text_anchor anchor);

// The title and the subtitle, centred on `centre`.
void draw_titles(svg_picture& picture, double centre, const std::string& title, const std::string& subtitle);
