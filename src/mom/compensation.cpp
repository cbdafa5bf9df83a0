#include "mom/compensation.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace {

// the field the base current alone radiates: the driven field per ampere times the short-circuit current
std::complex<double> port_field(const base_port& p)
{
    return p.driven_field * p.impedance * p.short_current;
}

// The circle the field runs round as the base reactance runs over the real line.
struct load_circle {
    std::complex<double> centre;
    double radius;
};

// field = short_field - k + k Z / (Z + R + jX), and 1 / (Z + R + jX) runs round the circle of centre
// 1 / 2R' and radius 1 / 2R', where R' is the input resistance with the loss
load_circle circle_of(const base_port& p, double loss_ohms)
{
    std::complex<double> k = port_field(p);
    double r = p.impedance.real() + loss_ohms;
    return {p.short_field - k + k * p.impedance / (2.0 * r), std::abs(k) * std::abs(p.impedance) / (2.0 * r)};
}

// The base reactance that puts the field at `field`, a point of the circle.
double reactance_at(const base_port& p, std::complex<double> field)
{
    std::complex<double> k = port_field(p);
    // w = Z / (Z + R + jX), and R is real; w = 0 is the open base
    std::complex<double> w = (field - p.short_field + k) / k;
    if (std::abs(w) <= 1e-12)
        return std::numeric_limits<double>::infinity();
    return (p.impedance / w - p.impedance).imag();
}

// The unit step from zero towards the circle's centre (any, when the centre is zero).
std::complex<double> outward(const load_circle& c)
{
    double distance = std::abs(c.centre);
    return distance > 0.0 ? c.centre / distance : std::complex<double>(1.0, 0.0);
}

} // namespace

std::complex<double> loaded_field(const base_port& p, double reactance, double loss_ohms)
{
    std::complex<double> load(loss_ohms, reactance);
    return p.short_field - port_field(p) * load / (p.impedance + load);
}

tuned_maximum tuned_max(const base_port& p, double loss_ohms)
{
    if (!(p.impedance.real() + loss_ohms > 0.0))
        return {"the wire's input resistance is not positive, so it has no tuned maximum", 0.0, 0.0};
    load_circle c = circle_of(p, loss_ohms);
    std::complex<double> farthest = c.centre + c.radius * outward(c);
    return {"", std::abs(c.centre) + c.radius, reactance_at(p, farthest)};
}

base_detuning detuning(const base_port& p, double loss_ohms)
{
    if (!(p.impedance.real() + loss_ohms > 0.0))
        return {"the wire's input resistance is not positive, so it has no detuning", 0.0, 0.0, 0.0, false,
            loss_ohms};
    load_circle c = circle_of(p, loss_ohms);
    std::complex<double> nearest = c.centre - c.radius * outward(c);
    double grounded = std::abs(loaded_field(p, 0.0, loss_ohms));
    double residual = std::abs(std::abs(c.centre) - c.radius);
    return {
        "", reactance_at(p, nearest), residual, grounded, residual <= detuned_share * grounded, loss_ohms};
}

base_detuning detuning_with_coil(const base_port& p, double loss_ohms, double coil_q)
{
    base_detuning d = detuning(p, loss_ohms);
    if (!(coil_q > 0.0) || !d.error.empty())
        return d;
    double grounded = d.grounded;
    // the loss moves the reactance little: a few rounds settle it
    for (int round = 0; round < 50 && std::isfinite(d.reactance); round++) {
        double before = d.reactance;
        d = detuning(p, loss_ohms + std::fabs(before) / coil_q);
        if (!d.error.empty() || std::fabs(d.reactance - before) <= 1e-12 * std::fabs(before))
            break;
    }
    d.grounded = grounded;
    d.detunes = d.residual <= detuned_share * grounded;
    return d;
}

reactance_part reactance_component(double reactance_ohms, double freq_mhz)
{
    double x = reactance_ohms, omega = 2.0 * std::numbers::pi * freq_mhz;
    if (!(std::fabs(x) <= very_large_reactance_ohms))
        return {0.0, 0.0};
    return {x > 0.0 ? x / omega : 0.0, x < 0.0 ? 1e6 / (omega * -x) : 0.0};
}
