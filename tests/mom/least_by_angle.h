// The least of a function of a reactance carried as an angle, X = scale tan(angle), so that one
// bounded interval (-pi/2, pi/2) holds every reactance: the pins' own search, apart from the
// program's.
#pragma once

#include <cmath>
#include <numbers>

// Where the search ended: the last bracket [low, high] with its two inner points and their
// values, and the least value the scan found.
struct angle_search {
    double low, high;
    double a, value_a, b, value_b;
    double scan_least;
};

// A scan of `steps` points over the interval, then `rounds` of golden-section search within a
// step of the scan's least.
template <typename Function> angle_search least_by_angle(Function value_at, int steps, int rounds)
{
    const double step = std::numbers::pi / steps;
    double best_angle = 0.0, best_value = INFINITY;
    for (int k = 0; k < steps; ++k) {
        double angle = -std::numbers::pi / 2 + (k + 0.5) * step;
        double value = value_at(angle);
        if (value < best_value) {
            best_value = value;
            best_angle = angle;
        }
    }
    const double shrink = (std::sqrt(5.0) - 1.0) / 2.0;
    double low = best_angle - step, high = best_angle + step;
    double a = high - shrink * (high - low), b = low + shrink * (high - low);
    double value_a = value_at(a), value_b = value_at(b);
    for (int i = 0; i < rounds; ++i) {
        if (value_a > value_b) {
            low = a;
            a = b;
            value_a = value_b;
            b = low + shrink * (high - low);
            value_b = value_at(b);
        } else {
            high = b;
            b = a;
            value_b = value_a;
            a = high - shrink * (high - low);
            value_a = value_at(a);
        }
    }
    return {low, high, a, value_a, b, value_b, best_value};
}
