#include "mom/port_network.h"

#include "model/standard_pattern.h"
#include "mom/nec_output.h"

#include <cmath>
#include <utility>

namespace {

using complex = std::complex<double>;
using matrix = std::vector<complex_vector>;

// Solves a x = b by Gaussian elimination with partial pivoting; false when a is singular.
bool solve(matrix a, complex_vector b, complex_vector& x)
{
    size_t n = b.size();
    for (size_t col = 0; col < n; col++) {
        size_t pivot = col;
        for (size_t row = col + 1; row < n; row++)
            if (std::abs(a[row][col]) > std::abs(a[pivot][col]))
                pivot = row;
        if (!(std::abs(a[pivot][col]) > 0.0))
            return false;
        std::swap(a[col], a[pivot]);
        std::swap(b[col], b[pivot]);
        for (size_t row = col + 1; row < n; row++) {
            complex f = a[row][col] / a[col][col];
            for (size_t k = col; k < n; k++)
                a[row][k] -= f * a[col][k];
            b[row] -= f * b[col];
        }
    }
    x.assign(n, 0.0);
    for (size_t row = n; row-- > 0;) {
        complex sum = b[row];
        for (size_t k = row + 1; k < n; k++)
            sum -= a[row][k] * x[k];
        x[row] = sum / a[row][row];
    }
    for (complex v : x)
        if (!std::isfinite(v.real()) || !std::isfinite(v.imag()))
            return false;
    return true;
}

double wire_segment_m(const nec_wire& w)
{
    return (w.to.z - w.from.z) / w.segments;
}

std::string read_pattern(
    const nec_output& out, const array_geometry& g, double elevation_deg, complex_vector& field);

// The response to 1 V on one port, or the cause when the output lacks part of it.
std::string read_excitation(const nec_output& out, const array_geometry& g, size_t towers,
    complex_vector& current, complex_vector& field, complex_vector& moment)
{
    size_t ports = g.ports.size();
    current.assign(ports, 0.0);
    moment.assign(towers, 0.0);
    std::vector<bool> seen(ports, false);
    // nec2c numbers the segments through the whole geometry; a port's is its place on its own wire,
    // counted from the wire's start (a vertical wire's base)
    std::vector<int> on_wire(g.wires.size(), 0);
    for (const nec_current& c : out.currents) {
        if (c.tag < 1 || static_cast<size_t>(c.tag) > g.wires.size())
            return "nec2c output has a current on tag " + std::to_string(c.tag) + ", which the deck lacks";
        int segment = ++on_wire[static_cast<size_t>(c.tag - 1)];
        for (size_t p = 0; p < ports; p++)
            if (!seen[p] && g.ports[p].tag == c.tag && g.ports[p].segment == segment) {
                current[p] = c.amps;
                seen[p] = true;
            }
        // the towers are the first wires, one each
        size_t w = static_cast<size_t>(c.tag - 1);
        if (w < towers)
            moment[w] += c.amps * wire_segment_m(g.wires[w]);
    }
    for (size_t p = 0; p < ports; p++)
        if (!seen[p])
            return "nec2c output has no current on tag " + std::to_string(g.ports[p].tag) + " segment " +
                std::to_string(g.ports[p].segment);
    return read_pattern(out, g, 0.0, field);
}

// The field at each azimuth of one elevation's pattern, or the cause when it is not the one asked.
std::string read_pattern(
    const nec_output& out, const array_geometry& g, double elevation_deg, complex_vector& field)
{
    int azimuths = array_azimuths(g);
    if (out.pattern.size() != static_cast<size_t>(azimuths))
        return "nec2c output has " + std::to_string(out.pattern.size()) + " pattern points, not " +
            std::to_string(azimuths);
    field.clear();
    for (int a = 0; a < azimuths; a++) {
        double expected = nec_phi_deg(a * g.step_deg);
        double off = std::remainder(out.pattern[a].phi_deg - expected, 360.0);
        if (std::fabs(off) > 0.01)
            return "nec2c output has its pattern point " + std::to_string(a + 1) + " at phi " +
                std::to_string(out.pattern[a].phi_deg) + ", not at " + std::to_string(expected);
        if (std::fabs(out.pattern[a].theta_deg - (90.0 - elevation_deg)) > 0.01)
            return "nec2c output has its pattern point " + std::to_string(a + 1) + " at theta " +
                std::to_string(out.pattern[a].theta_deg) + ", not at " + std::to_string(90.0 - elevation_deg);
        field.push_back(out.pattern[a].e_theta);
    }
    return "";
}

// The drive that meets the towers' rows given and, for each structure, the condition of its base;
// a row holds the coefficients of the port voltages, `wanted` the right-hand sides.
port_drive drive_solved(
    const port_network& n, matrix rows, complex_vector wanted, const std::vector<array_structure>& structures)
{
    port_drive d{};
    size_t ports = n.current.size();
    for (size_t s = 0; s < structures.size(); s++) {
        size_t p = n.towers + s;
        complex_vector row(ports, 0.0);
        for (size_t k = 0; k < ports; k++) {
            double on_port = k == p ? 1.0 : 0.0;
            switch (structures[s].base) {
            case study_base::grounded: row[k] = on_port; break;
            case study_base::insulated: row[k] = n.current[k][p]; break;
            // V = -(R + jX) I at the load
            case study_base::reactance:
                row[k] = on_port +
                    complex(structures[s].loss_ohms, structures[s].reactance_ohms) * n.current[k][p];
                break;
            }
        }
        rows.push_back(row);
        wanted.push_back(0.0);
    }
    if (rows.size() != ports || !solve(rows, wanted, d.voltage)) {
        d.error = "the array's drive cannot be solved: its network is singular";
        return d;
    }
    d.current.assign(ports, 0.0);
    complex_vector field(n.field.empty() ? 0 : n.field[0].size(), 0.0);
    size_t cuts = n.elevated.empty() ? 0 : n.elevated[0].size();
    std::vector<complex_vector> elevated(cuts, complex_vector(field.size(), 0.0));
    for (size_t k = 0; k < ports; k++) {
        for (size_t p = 0; p < ports; p++)
            d.current[p] += d.voltage[k] * n.current[k][p];
        for (size_t a = 0; a < field.size(); a++)
            field[a] += d.voltage[k] * n.field[k][a];
        for (size_t e = 0; e < cuts; e++)
            for (size_t a = 0; a < field.size(); a++)
                elevated[e][a] += d.voltage[k] * n.elevated[k][e][a];
    }
    for (const complex_vector& cut : elevated) {
        d.elevated_mv_m.emplace_back();
        for (complex f : cut)
            d.elevated_mv_m.back().push_back(std::abs(f) * 1000.0);
    }
    // the phasors stand for RMS values, as broadcast fields are given, so the power is Re(V I*)
    // (nec2c's own power column takes them as peaks)
    for (size_t t = 0; t < n.towers; t++)
        d.input_power_w += (d.voltage[t] * std::conj(d.current[t])).real();
    for (complex f : field)
        d.field_mv_m.push_back(std::abs(f) * 1000.0);
    d.rms_mv_m = pattern_rms(d.field_mv_m);
    return d;
}

void scale(port_drive& d, double by)
{
    for (complex& v : d.voltage)
        v *= by;
    for (complex& i : d.current)
        i *= by;
    for (double& f : d.field_mv_m)
        f *= by;
    for (std::vector<double>& cut : d.elevated_mv_m)
        for (double& f : cut)
            f *= by;
    d.rms_mv_m *= by;
    d.input_power_w *= by * by;
}

// Scales a drive so that the towers take `power_w`; refuses one that takes none.
void scale_to_power(port_drive& d, double power_w)
{
    if (!d.error.empty())
        return;
    if (!(d.input_power_w > 0.0)) {
        d.error = "the array takes no power from its sources";
        return;
    }
    scale(d, std::sqrt(power_w / d.input_power_w));
}

// Row t: what each source gives the tower t, for the first `towers` entries of each source's column.
matrix tower_rows(const std::vector<complex_vector>& by_source, size_t towers)
{
    matrix rows;
    for (size_t t = 0; t < towers; t++) {
        complex_vector row;
        for (const complex_vector& column : by_source)
            row.push_back(column[t]);
        rows.push_back(row);
    }
    return rows;
}

} // namespace

port_network port_network_run(
    const array_geometry& g, size_t towers, const std::string& name, const nec_run_options& options)
{
    port_network n{};
    n.towers = towers;
    // the run counts with the program run's others, so that a hung nec2c is not waited for again
    std::string refusal = options.gate ? nec_run_gate_begin(*options.gate, name) : "";
    if (!refusal.empty()) {
        n.error = refusal;
        return n;
    }
    nec_text_run run = nec_run_text(array_deck_text(g), name, options);
    if (options.gate)
        nec_run_gate_end(*options.gate, name, run.timed_out, options.time_limit_s);
    n.error = run.error;
    if (!n.error.empty())
        return n;
    nec_runs read = nec_output_runs(run.output);
    std::vector<nec_output>& outs = read.runs;
    if (!read.error.empty()) {
        n.error = read.error;
        return n;
    }
    // each source's run, then one run for each elevation above the horizon
    size_t per_source = 1 + g.elevations_deg.size();
    if (outs.size() != g.ports.size() * per_source) {
        n.error = "nec2c output has " + std::to_string(outs.size()) + " patterns, not " +
            std::to_string(per_source) + " for each of " + std::to_string(g.ports.size()) + " sources";
        return n;
    }
    size_t ports = g.ports.size();
    n.current.resize(ports);
    n.field.resize(ports);
    n.moment.resize(ports);
    n.elevated.assign(ports, std::vector<complex_vector>(g.elevations_deg.size()));
    for (size_t k = 0; k < ports; k++) {
        const nec_output& first = outs[k * per_source];
        n.error = first.error.empty()
            ? read_excitation(first, g, towers, n.current[k], n.field[k], n.moment[k])
            : first.error;
        for (size_t e = 0; e < g.elevations_deg.size() && n.error.empty(); e++) {
            const nec_output& above = outs[k * per_source + 1 + e];
            n.error = above.error.empty() ? read_pattern(above, g, g.elevations_deg[e], n.elevated[k][e])
                                          : above.error;
        }
        if (!n.error.empty()) {
            n.error = "source on tag " + std::to_string(g.ports[k].tag) + ": " + n.error;
            return n;
        }
    }
    return n;
}

port_drive drive_for_moments(
    const port_network& n, const complex_vector& moments, double rms_mv_m, double power_w)
{
    matrix rows = tower_rows(n.moment, n.towers);
    array_structure on_the_ground{};
    on_the_ground.base = study_base::grounded;
    std::vector<array_structure> grounded(n.current.size() - n.towers, on_the_ground);
    port_drive d = drive_solved(n, rows, moments, grounded);
    if (rms_mv_m == 0.0 || !d.error.empty()) {
        scale_to_power(d, power_w);
        return d;
    }
    if (!(d.rms_mv_m > 0.0))
        d.error = "the array radiates nothing along the ground";
    else
        scale(d, rms_mv_m / d.rms_mv_m);
    return d;
}

port_drive drive_for_currents(const port_network& n, const complex_vector& tower_currents,
    const std::vector<array_structure>& structures, double power_w)
{
    matrix rows = tower_rows(n.current, n.towers);
    port_drive d = drive_solved(n, rows, tower_currents, structures);
    scale_to_power(d, power_w);
    return d;
}
