#pragma once

#include "mom/array_deck.h"
#include "mom/nec_run.h"

#include <complex>
#include <string>
#include <vector>

// The towers and structures of an array geometry as a network of ports, one at each wire's base,
// read from one nec2c run that drives each port with 1 V in turn (the others shorted).

using complex_vector = std::vector<std::complex<double>>;

struct port_network {
    // empty when the run gave every port's results; otherwise the cause, and `refused` when the
    // wires themselves were refused before any run: the inputs' fault
    std::string error;
    bool refused = false;
    size_t towers;
    // for 1 V on port k: current[k][p] the base current of port p, field[k][a] the ground-level field
    // at the a-th azimuth (V/m at 1 km), moment[k][t] the current moment of tower t (A m)
    std::vector<complex_vector> current, field, moment;
    // elevated[k][e][a]: the field at the geometry's e-th elevation above the horizon
    std::vector<std::vector<complex_vector>> elevated;
};

port_network port_network_run(
    const array_geometry& g, size_t towers, const std::string& name, const nec_run_options& options);

// What the ports' sources and loads do: the source voltages, the base currents, the power into the
// towers and the pattern in mV/m at 1 km.
struct port_drive {
    std::string error;
    complex_vector voltage, current;
    double input_power_w;
    std::vector<double> field_mv_m;
    // the pattern at each of the geometry's elevations above the horizon, as `field_mv_m`
    std::vector<std::vector<double>> elevated_mv_m;
    double rms_mv_m;
};

// The drive whose towers' current moments stand in the complex ratios `moments`; the structures, if
// any, are grounded. Scaled so that the pattern's RMS is `rms_mv_m`, or when that is 0 so that the
// towers take `power_w`.
port_drive drive_for_moments(
    const port_network& n, const complex_vector& moments, double rms_mv_m, double power_w);

// The drive whose tower base currents stand in the ratios of `tower_currents`, with the structures'
// bases as they stand in `structures`, scaled so that the towers take `power_w`.
port_drive drive_for_currents(const port_network& n, const complex_vector& tower_currents,
    const std::vector<array_structure>& structures, double power_w);
