// The study's pictures: the polar pattern, the excess over the limit against azimuth and the
// site sketch, each described once and drawn by the program (SVG) or by gnuplot.
#pragma once

#include "exhibit/azimuth_chart.h"
#include "exhibit/polar_chart.h"
#include "exhibit/site_sketch.h"
#include "reports/study_output.h"

// The limit (the standard or augmented pattern), the array alone, with the structures and
// detuned, the worst azimuth marked; dB relative to the RMS (the theoretical one, or the tower
// alone's for one tower) or mV/m.
polar_chart study_polar_chart(const study_run& run, plot_scale scale);

// The excess over the limit (for one tower, the change from the tower alone, beside the 2 dB
// either way) of each structure alone with the array when there are several, of all of them and
// detuned.
azimuth_chart study_excess_chart(const study_run& run);

// The towers, the structures coloured by the screening, and the 1.30002 circle of the station's
// kind round the array's reference point.
site_sketch study_site_sketch(const study_run& run);

// Whether 1.30002 asks for notice of a structure near this station: the paragraph of its kind.
bool study_notice_required(const study_inputs& in, const array_structure& s);
