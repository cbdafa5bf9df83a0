#include "mom/two_frequency.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <utility>

namespace {

double omega(double freq_mhz)
{
    return 2.0 * std::numbers::pi * freq_mhz * 1e6;
}

// The p and q of p w - q / w = y at two frequencies, p and q both positive; false when the pair
// has no such solution.
bool rising_pair(double w1, double y1, double w2, double y2, double& p, double& q)
{
    // w y = p w^2 - q at each frequency
    double span = w2 * w2 - w1 * w1;
    p = (w2 * y2 - w1 * y1) / span;
    q = w1 * w2 * (w1 * y2 - w2 * y1) / span;
    return p > 0.0 && q > 0.0 && std::isfinite(p) && std::isfinite(q);
}

// 1 / (2 pi sqrt(L C)), in MHz, from p and q of either kind
double resonance_mhz(double p, double q)
{
    return std::sqrt(q / p) / (2.0 * std::numbers::pi) * 1e-6;
}

} // namespace

two_frequency_network lc_network_for(const station_reactance& a, const station_reactance& b)
{
    station_reactance low = a, high = b;
    if (high.freq_mhz < low.freq_mhz)
        std::swap(low, high);
    if (!(high.freq_mhz > low.freq_mhz))
        return {{}, "the two stations share one frequency, where one reactance serves both"};
    double w1 = omega(low.freq_mhz), w2 = omega(high.freq_mhz);
    double p, q;
    two_frequency_network found;
    // series: X = w L - 1 / (w C)
    if (std::isfinite(low.reactance_ohms) && std::isfinite(high.reactance_ohms) &&
        rising_pair(w1, low.reactance_ohms, w2, high.reactance_ohms, p, q))
        found.networks.push_back({lc_kind::series, p * 1e6, 1e12 / q, resonance_mhz(p, q)});
    // parallel: B = w C - 1 / (w L), and X = -1 / B
    auto susceptance = [](double x) { return std::isinf(x) ? 0.0 : -1.0 / x; };
    if (low.reactance_ohms != 0.0 && high.reactance_ohms != 0.0 &&
        rising_pair(w1, susceptance(low.reactance_ohms), w2, susceptance(high.reactance_ohms), p, q))
        found.networks.push_back({lc_kind::parallel, 1e6 / q, p * 1e12, resonance_mhz(p, q)});
    if (found.networks.empty())
        found.none =
            "no two-element network gives both: a passive lossless network's reactance rises with "
            "frequency between its poles (Foster's reactance theorem), and neither a series L-C, rising "
            "through one zero, nor a parallel L-C, rising through one pole, passes through both "
            "reactances; a network of three or more elements is needed";
    return found;
}

double lc_reactance(const lc_network& n, double freq_mhz)
{
    double w = omega(freq_mhz), l = n.inductance_uh * 1e-6, c = n.capacitance_pf * 1e-12;
    if (n.kind == lc_kind::series)
        return w * l - 1.0 / (w * c);
    double b = w * c - 1.0 / (w * l);
    return b == 0.0 ? std::numeric_limits<double>::infinity() : -1.0 / b;
}

const char* lc_kind_name(lc_kind kind)
{
    return kind == lc_kind::series ? "series" : "parallel";
}

bool lc_is_trap(const lc_network& n, const station_reactance& a, const station_reactance& b)
{
    double low = std::min(a.freq_mhz, b.freq_mhz), high = std::max(a.freq_mhz, b.freq_mhz);
    return n.kind == lc_kind::parallel && n.resonance_mhz > low && n.resonance_mhz < high;
}
