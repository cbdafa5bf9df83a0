#pragma once

#include "model/standard_pattern.h"
#include "mom/port_network.h"

#include <optional>
#include <string>
#include <vector>

// The study of 47 CFR 1.30002(b) and (c): the array modelled alone and with its structures in a
// lossless environment, the pattern with them against the standard (or augmented) pattern, and for a
// non-directional station the change from the tower alone against the 2 dB of 1.30002(a).

constexpr double nondirectional_limit_db = 2.0;

struct study_inputs {
    double freq_mhz;
    std::vector<array_tower> towers;
    std::vector<array_structure> structures;
    // the theoretical RMS at 1 km in mV/m; 0 takes k from the power, and a non-directional station's
    // one tower is driven with the nominal power
    double rms_mv_m;
    double power_kw;
    std::vector<augmentation> augmentations;
    double step_deg = 1.0;
    // the station's own Q in mV/m at 1 km where one is given, and where it came from; none takes
    // the rule's formula
    std::optional<double> q_mv_m;
    std::string q_source;
    // the detuning networks' series loss and their coils' Q (0: lossless, the rule's model)
    double detune_loss_ohms = 0.0, detune_coil_q = 0.0;
    // the elevations studied, in degrees above the horizon (directional stations); the horizon alone
    // without them
    std::vector<double> elevations_deg = {0.0};
    nec_run_options nec;
    // what the model makes of the station as an approximation (a top-loaded tower as a
    // straight wire), said beside its result
    std::vector<std::string> notes;
    // kept decks are named NAME-alone, NAME-with, NAME-structureN for the Nth alone with the array,
    // NAME-detuneN for its cross-check when it is detuned, and NAME-bondN for its skirt's bond search
    std::string deck_name = "study";
};

bool study_directional(const study_inputs& in);
// Whether elevations other than the horizon alone are studied.
bool study_above_horizon(const study_inputs& in);

// The array without its structures.
struct study_alone {
    // empty when it was modelled; otherwise the cause, and `input_error` when the inputs caused it
    std::string error;
    bool input_error;
    // directional stations only
    standard_pattern standard;
    port_drive drive;
    // the limit at each azimuth: the augmented pattern where augmented, the standard one elsewhere;
    // for a non-directional station the tower alone
    std::vector<double> limit_mv_m;
    // the limit and the modelled pattern at each studied elevation, in the inputs' order
    std::vector<std::vector<double>> cut_limit_mv_m, cut_field_mv_m;
};

// One studied elevation of a pattern with structures: the field, its excess over the limit at each
// azimuth, and the largest excess (negative: the smallest margin) and where.
struct study_cut {
    double elevation_deg;
    std::vector<double> field_mv_m, excess_db;
    double largest_excess_db, largest_azimuth_deg;
};

// The pattern with some structures standing as they are given.
struct study_case {
    // empty when it was modelled; otherwise the cause, and `input_error` when the inputs caused it
    std::string error;
    bool input_error;
    port_drive drive;
    // 20 log10 of the field with the structures over the limit, at each azimuth
    std::vector<double> excess_db;
    // the largest excess over every studied elevation and, when it is not positive, the smallest
    // margin, and where
    double largest_excess_db, largest_azimuth_deg, largest_elevation_deg;
    // one a studied elevation, in the inputs' order
    std::vector<study_cut> cuts;
    // a non-directional station's: the largest change from the tower alone, either way, and where;
    // and how far the pattern rises above and falls below its own RMS circle (pattern_circle_deviation)
    double largest_change_db, change_azimuth_deg;
    double above_circle_db, below_circle_db;
    bool exceeds;
};

study_alone study_alone_run(const study_inputs& in);

// One nec2c run of the array with `structures`, every base a port.
port_network study_network_run(
    const study_inputs& in, const std::vector<array_structure>& structures, const std::string& name);

// The array with the structures of `network`, their bases as `structures` give them: the towers'
// base currents in the ratios of `alone`, and its input power.
study_case study_case_of(const study_inputs& in, const study_alone& alone, const port_network& network,
    const std::vector<array_structure>& structures);

struct array_study {
    study_alone alone;
    // the structures together, as they will stand
    study_case together;
    // each structure alone with the array, in the inputs' order (with one structure, `together`)
    std::vector<study_case> each;
    // the network of all of them, kept so that other base conditions need no new run
    port_network network;
};

array_study array_study_run(const study_inputs& in);

// The studied elevations above the horizon, the ones nec2c is asked for beside it.
std::vector<double> study_elevations_above(const study_inputs& in);

// The study's exit: the first error of its parts, or empty.
std::string array_study_error(const array_study& s);

// Whether that error is the inputs' (wires refused, a pattern that cannot be), not the model's.
bool array_study_input_error(const array_study& s);
