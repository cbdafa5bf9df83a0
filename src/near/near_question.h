// The two questions of 47 CFR 1.30002 asked of the FCC's data, and the nationwide run:
// the registered structures near a station, the stations whose rule reaches a site, and
// every structure against every station.
#pragma once

#include "fcc/records.h"
#include "near/pairing.h"
#include "near/station_field.h"
#include "near/textbook_pair.h"

#include <optional>
#include <string>
#include <vector>

enum class near_question { station, site, all };

struct near_request {
    near_question question = near_question::all;
    std::string station;                       // a call sign or a facility id
    std::optional<fcc::operating_hours> hours; // one mode of operation of the station
    near_reach reach = near_reach::rule;
    std::optional<double> efficiency; // for the textbook estimate
};

// One station's antenna system and one structure, judged and estimated.
struct near_row {
    const fcc::am_antenna_system* station;
    const fcc::asr_structure* structure;
    double position_accuracy_m; // the one the borderline was judged with
    // The structure stands where one of the station's own towers does: most likely that tower,
    // registered in the ASR as every tall tower is.
    bool station_tower;
    pair_geometry geometry;
    rule_verdict verdict;
    textbook_result estimate;
};

struct near_answer {
    std::vector<near_row> rows;
    // For the station question, its antenna systems asked about, with pairs or without.
    std::vector<const fcc::am_antenna_system*> systems;
    std::string error; // the station asked for is not in the data; empty otherwise
};

// Where PROJ states no accuracy for a position moved from NAD27, the largest shift between
// the datums in the contiguous states (100 m, USGS) bounds it.
inline constexpr double unstated_datum_accuracy_m = 100.0;

// `site`, when the question is a site, stands for the structure proposed (its NAD83 position
// and overall height); it must outlive the answer, as the data must.
near_answer answer_near(const near_request& request, const fcc::asr_data& asr, const fcc::am_data& am,
    const fcc::asr_structure* site = nullptr);

// How near a tower's place in the data a structure must stand to be taken for it: the
// position's accuracy, at most 20 m, and 10 m for the towers' own places and the ASR's.
double station_tower_reach_m(double position_accuracy_m);

// The station's data as a pattern's inputs: its towers in the database's own order.
station_radiation radiation_of(const fcc::am_antenna_system& system);
