#include "mom/compensation.h"

#include <cmath>
#include <limits>

namespace {

// the field the base current alone radiates: the driven field per ampere times the short-circuit current
std::complex<double> port_field(const base_port& p)
{
    return p.driven_field * p.impedance * p.short_current;
}

} // namespace

std::complex<double> loaded_field(const base_port& p, double reactance)
{
    std::complex<double> load(0.0, reactance);
    return p.short_field - port_field(p) * load / (p.impedance + load);
}

tuned_maximum tuned_max(const base_port& p)
{
    double r = p.impedance.real();
    if (!(r > 0.0))
        return {"the wire's input resistance is not positive, so it has no tuned maximum", 0.0, 0.0};
    // field = short_field - k + k Z / (Z + jX), and Z / (Z + jX) runs round the circle
    // of centre Z / 2R and radius |Z| / 2R
    std::complex<double> k = port_field(p);
    std::complex<double> centre = p.short_field - k + k * p.impedance / (2.0 * r);
    double radius = std::abs(k) * std::abs(p.impedance) / (2.0 * r);
    double distance = std::abs(centre);
    std::complex<double> farthest = distance > 0.0 ? centre + radius * centre / distance : centre + radius;
    std::complex<double> w = (farthest - p.short_field + k) / k;
    double reactance = std::abs(w) > 1e-12 ? (p.impedance / w - p.impedance).imag()
                                           : std::numeric_limits<double>::infinity();
    return {"", distance + radius, reactance};
}
