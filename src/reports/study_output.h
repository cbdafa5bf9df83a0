// What `kelmovix study` prints and writes: the report, the JSON object, the CSV of the azimuths
// and the gnuplot script of the polar plot.
#pragma once

#include "mom/study_joint_detune.h"

#include <string>

struct study_run {
    study_inputs in;
    array_study study;
    bool detune;
    study_detuned detuned;
    // the same structures detuned together in the array's own field
    study_joint_detune joint;
    std::string station_name; // its controls made visible; empty where none was given
};

// The verdict of one case: "exceeds the standard pattern" or "within the standard pattern" for a
// directional station, the 2 dB of 1.30002(a) for a non-directional one.
std::string study_verdict(const study_inputs& in, const study_case& c);
// The figure beside it: the largest excess or the smallest margin and its azimuth, or the largest
// change from the tower alone.
std::string study_verdict_figure(const study_inputs& in, const study_case& c);

std::string study_text(const study_run& run);
std::string study_json(const study_run& run);
std::string study_csv(const study_run& run);

// The gnuplot terminal for the picture the file name's extension asks for (.svg, .png or .pdf); empty,
// with the cause in `error`, for another extension.
std::string study_plot_terminal(const std::string& path, std::string& error);

// The polar plot's gnuplot script for a picture of the kind the file name's extension asks for
// (.svg, .png or .pdf), reading `study_csv` by the name the plot helper gives it; empty, with the
// cause in `error`, for another extension.
std::string study_plot_script(const study_run& run, const std::string& path, std::string& error);
