#pragma once

#include "mom/cross_check.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

// The cross-check of many structures with few nec2c processes: one deck holds many structures,
// each its grounded wire, in the wave and then driven at its base on the one factored matrix,
// and after an NX card its insulated wire. The results are mom_cross_check's, digit for digit.

// One structure of many: its inputs, the name its decks are kept under, and a radius of its own
// in place of the options'.
struct mom_case {
    re_rad_inputs in;
    std::string deck_name;
    std::optional<double> radius_m;
    // a skirt of its own in place of the options'
    std::optional<skirt_request> skirt;
    // the wire's height in physical wavelengths, as mom_options has it
    std::optional<double> physical_wl = std::nullopt;
};

// Structures one nec2c process models at most: enough that its start costs little beside them,
// few enough that every core gets a share of a sweep.
constexpr size_t joined_structures = 16;

// The cases' results in their order, over `threads` threads (0: one per core); `done`, when given,
// is called with the count of cases finished so far, one call at a time. A structure that nec2c
// fails on costs only its own result. With the decks kept, each structure is run as three decks of
// its own, as mom_cross_check runs it, so that every kept deck stands alone.
std::vector<mom_result> mom_cross_check_all(const std::vector<mom_case>& cases, const mom_options& options,
    unsigned threads = 0, const std::function<void(size_t)>& done = {});
