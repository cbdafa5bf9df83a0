#include "mom/compensation.h"
#include "mom/cross_check.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct wire_at {
    double ant_wl, radius;
};

nec_deck deck_of(const wire_at& w, nec_excitation excitation)
{
    return structure_deck(
        structure_wire_at(w.ant_wl, 1.0, w.radius, structure_base::grounded, 1.0), 1.0, excitation);
}

// The grounded and driven runs of a structure at 1 MHz, read as its base port.
base_port port_of(const wire_at& w)
{
    nec_output wave = nec_run(deck_of(w, nec_excitation::plane_wave), "grounded", {});
    nec_output driven = nec_run(deck_of(w, nec_excitation::base_voltage), "driven", {});
    EXPECT_EQ(wave.error + driven.error, "");
    return {wave.currents.at(0).amps, wave.pattern.at(0).e_theta, driven.input_impedance,
        driven.pattern.at(0).e_theta};
}

// The field of a run with the load on the base segment itself, the reference for the circle.
double direct_loaded_field(const wire_at& w, double resistance, double reactance)
{
    nec_deck deck = deck_of(w, nec_excitation::plane_wave);
    deck.loads = {{.resistance = resistance, .reactance = reactance}};
    nec_output out = nec_run(deck, "loaded", {});
    EXPECT_EQ(out.error, "");
    return std::abs(out.pattern.at(0).e_theta);
}

re_rad_inputs one_volt_per_metre_at(double ant_wl)
{
    return {1000.0, 1.0, ant_wl, 1.0, 1.0};
}

mom_options wire_of(double radius, double loss = 0.0)
{
    mom_options o;
    o.radius_m = radius;
    o.base_loss_ohms = loss;
    return o;
}

TEST(Compensation, TunedMaximumAgreesWithDirectLoadedRuns)
{
    // short, resonant and anti-resonant: at the last the cancelling reactance is far from the best one
    for (double ant_wl : {0.05, 0.25, 0.47}) {
        SCOPED_TRACE(ant_wl);
        wire_at w{ant_wl, 0.05};
        base_port port = port_of(w);
        tuned_maximum best = tuned_max(port);
        ASSERT_EQ(best.error, "");
        double cancelling = -port.impedance.imag();
        // nec2c prints five digits, so a field far below the maximum is a difference of rounded numbers:
        // each is held to 0.1% of the maximum
        for (double x :
            {best.reactance, cancelling, cancelling - 50.0, cancelling + 50.0, -300.0, 0.0, 500.0}) {
            double direct = direct_loaded_field(w, 0.0, x);
            EXPECT_NEAR(std::abs(loaded_field(port, x)), direct, best.field * 0.001) << "reactance " << x;
            EXPECT_LE(direct, best.field * 1.001) << "reactance " << x;
        }
        EXPECT_NEAR(direct_loaded_field(w, 0.0, best.reactance), best.field, best.field * 0.001);
    }
}

TEST(Compensation, TunedResultIsTheTunedMaximumScaled)
{
    mom_result r = mom_cross_check(one_volt_per_metre_at(0.47), wire_of(0.05));
    ASSERT_EQ(r.error, "");
    tuned_maximum best = tuned_max(port_of({0.47, 0.05}));
    EXPECT_DOUBLE_EQ(r.tuned.at_1km, best.field * 1000.0 / 2.0);
    EXPECT_DOUBLE_EQ(r.tuned_reactance_ohms, best.reactance);
}

struct detuning_case {
    double ant_wl;
    // the base reactance, and the field that remains over the grounded field
    double reactance, residual_share;
    bool detunes;
};

// 1 MHz, a 0.3 m wire, per V/m of total field: the base reactance that detunes it falls from
// +1030 ohm at 0.10 wl to +88 at 0.625 wl, where a quarter of the grounded field remains
TEST(Compensation, DetuningReactanceFromShortToPastAHalfWave)
{
    const detuning_case cases[] = {
        {0.10, 1030.0, 0.0, true},
        {0.25, 529.0, 0.0, true},
        {0.40, 318.0, 0.0, true},
        {0.50, 215.0, 0.53 / 27.1, true},
        {0.625, 88.0, 0.25, false},
    };
    for (const detuning_case& c : cases) {
        SCOPED_TRACE(c.ant_wl);
        mom_result r = mom_cross_check(one_volt_per_metre_at(c.ant_wl), wire_of(0.3));
        ASSERT_EQ(r.error, "");
        EXPECT_NEAR(r.detuned.reactance_ohms, c.reactance, c.reactance * 0.01);
        EXPECT_NEAR(r.detuned.at_1km / r.grounded.at_1km, c.residual_share, 0.01);
        EXPECT_EQ(r.detuned.detunes, c.detunes);
        EXPECT_DOUBLE_EQ(r.detuned.at_1mi, r.detuned.at_1km / 1.609344);
    }
    mom_result half = mom_cross_check(one_volt_per_metre_at(0.50), wire_of(0.3));
    EXPECT_NEAR(half.detuned.at_1km, 0.53, 0.01);
}

TEST(Compensation, DetuningAgreesWithDirectLoadedRuns)
{
    for (double ant_wl : {0.10, 0.40, 0.625}) {
        SCOPED_TRACE(ant_wl);
        wire_at w{ant_wl, 0.3};
        base_port port = port_of(w);
        base_detuning d = detuning(port);
        tuned_maximum best = tuned_max(port);
        ASSERT_EQ(d.error, "");
        EXPECT_NEAR(direct_loaded_field(w, 0.0, d.reactance), d.residual, best.field * 0.001);
        EXPECT_DOUBLE_EQ(d.grounded, std::abs(port.short_field));
        // the least of the circle: a reactance a tenth either side leaves more
        for (double x : {d.reactance * 0.9, d.reactance * 1.1})
            EXPECT_GT(direct_loaded_field(w, 0.0, x), d.residual) << "reactance " << x;
    }
}

TEST(Compensation, BaseLossEntersTheGroundedTunedAndDetunedResults)
{
    // a 10 ohm loss takes the grounded quarter-wave wire of 0.5 m radius from 64.9 to 55.2 mV/m
    mom_result lossless = mom_cross_check(one_volt_per_metre_at(0.25), wire_of(0.5));
    mom_result lossy = mom_cross_check(one_volt_per_metre_at(0.25), wire_of(0.5, 10.0));
    ASSERT_EQ(lossless.error + lossy.error, "");
    EXPECT_NEAR(lossless.grounded.at_1km, 64.9, 0.1);
    EXPECT_NEAR(lossy.grounded.at_1km, 55.2, 0.1);
    EXPECT_EQ(lossy.insulated.at_1km, lossless.insulated.at_1km) << "an open base takes no current";
    EXPECT_LT(lossy.tuned.at_1km, lossless.tuned.at_1km);
    EXPECT_EQ(lossy.base_loss_ohms, 10.0);
    // with a loss the textbook's place beside the tuned maximum is a finding again
    EXPECT_EQ(lossy.tuned.textbook_below, lossy.textbook_1km < lossy.tuned.at_1km);
    EXPECT_FALSE(lossless.tuned.textbook_below);

    // each against a run with the loss and the reactance on the base segment
    wire_at w{0.25, 0.5};
    double to_mv = 1000.0 / 2.0;
    double tolerance = lossless.tuned.at_1km * 0.001;
    EXPECT_NEAR(direct_loaded_field(w, 10.0, 0.0) * to_mv, lossy.grounded.at_1km, tolerance);
    EXPECT_NEAR(
        direct_loaded_field(w, 10.0, lossy.tuned_reactance_ohms) * to_mv, lossy.tuned.at_1km, tolerance);
    EXPECT_NEAR(
        direct_loaded_field(w, 10.0, lossy.detuned.reactance_ohms) * to_mv, lossy.detuned.at_1km, tolerance);
    EXPECT_GT(lossy.detuned.at_1km, lossless.detuned.at_1km) << "a loss leaves some field undetuned";

    mom_result negative = mom_cross_check(one_volt_per_metre_at(0.25), wire_of(0.5, -1.0));
    EXPECT_EQ(negative.error, "the base loss must be 0 ohm or more");
}

} // namespace
