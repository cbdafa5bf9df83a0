// How each curve of the plots is drawn, one table for the pictures the program draws and the ones
// gnuplot draws: colours that read on white, told apart by dash and weight in grey print too.
#pragma once

#include "exhibit/svg.h"

#include <cstddef>

// The standard or augmented pattern, the limit: a wide light band under the modelled curves.
extern const stroke_style limit_curve;
// The array modelled without its structures.
extern const stroke_style alone_curve;
// The array with every structure standing as given.
extern const stroke_style with_curve;
// The array with the structures that were detuned so.
extern const stroke_style detuned_curve;
// The zero line of a plot in dB and the axes.
extern const stroke_style zero_line;
extern const stroke_style grid_line;
// The Nth structure alone with the array, one style after another and round again.
const stroke_style& structure_curve(size_t index);

// The colour of the worst point's mark.
constexpr const char* mark_fill = "#ffd700";
