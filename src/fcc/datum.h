// NAD27 to NAD83 through PROJ: the NADCON grid where PROJ's data has it, else the best
// transformation PROJ finds without a grid, each result naming the one it used.
#pragma once

#include "fcc/records.h"

#include <memory>

namespace fcc {

class nad27_to_nad83 {
public:
    // Throws input_error when PROJ cannot set up any NAD27 to NAD83 transformation.
    nad27_to_nad83();
    ~nad27_to_nad83();
    nad27_to_nad83(const nad27_to_nad83&) = delete;
    nad27_to_nad83& operator=(const nad27_to_nad83&) = delete;

    // Throws input_error for a point no transformation covers.
    datum_shift convert(double latitude_deg, double longitude_deg);

private:
    struct proj_state;
    std::unique_ptr<proj_state> proj_;
};

} // namespace fcc
