/*
 * Runs nec2c on a small array in which the ports are driven in turn, and checks the resulting
 * matrices of port currents. One test relies on reciprocity, another compares port_network_run
 * with impedances parsed separately from the same deck's output. The remaining tests cover a
 * truncated output and geometries refused because wires stand too close. array_geometry_of reports
 * such a refusal in its result, so the tests look at it before running anything.
 */
#include "mom/nec_output.h"
#include "mom/port_network.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Two unequal towers and a structure: three ports.
array_geometry three_ports()
{
    // The wires differ from one another, so currents credited to the wrong port show up as wrong
    // numbers instead of matching by symmetry.
    std::vector<array_tower> towers = {{"1", {1.0, 0.0, 0.0, 0.0, array_ref::origin}, 90.0, 0.5},
        {"2", {1.0, 90.0, 90.0, 30.0, array_ref::origin}, 70.0, 0.3}};
    std::vector<array_structure> structures = {{"S", 0.3, 0.4, 200.0, study_base::grounded, 0.0, 0.4}};
    return array_geometry_of(towers, structures, 1.2, 5.0);
}

// Reciprocity: the current at port p for 1 V at port k is the current at k for 1 V at p. It holds
// only if each excitation's currents are read from its own part of the output.
TEST(PortNetwork, AdmittancesAreReciprocal)
{
    array_geometry g = three_ports();
    ASSERT_EQ(g.refusal, "");
    port_network n = port_network_run(g, 2, "t", {});
    ASSERT_EQ(n.error, "");
    ASSERT_EQ(n.current.size(), 3u);
    for (size_t k = 0; k < 3; k++) {
        ASSERT_EQ(n.field[k].size(), 72u);
        // Takes each pair once: (1,0), (2,0) and (2,1). The tolerance is 0.1% of the driven port's
        // own current, since the current between two ports may be small.
        for (size_t p = 0; p < k; p++) {
            SCOPED_TRACE(std::to_string(k) + " " + std::to_string(p));
            EXPECT_LT(std::abs(n.current[k][p] - n.current[p][k]), 1e-3 * std::abs(n.current[k][k]));
        }
    }
}

TEST(PortNetwork, EachExcitationGivesItsOwnInputImpedance)
{
    array_geometry g = three_ports();
    // One deck gives one output text holding all three excitations, which nec_output_runs splits
    // into one result for each.
    nec_text_run run = nec_run_text(array_deck_text(g), "t", {});
    ASSERT_EQ(run.error, "");
    nec_runs read = nec_output_runs(run.output);
    ASSERT_EQ(read.error, "");
    const std::vector<nec_output>& outs = read.runs;
    ASSERT_EQ(outs.size(), 3u);
    port_network n = port_network_run(g, 2, "t", {});
    ASSERT_EQ(n.error, "");
    for (size_t k = 0; k < 3; k++) {
        ASSERT_EQ(outs[k].error, "");
        // 1 V over the base current of the port driven
        std::complex<double> z = 1.0 / n.current[k][k];
        EXPECT_LT(std::abs(outs[k].input_impedance - z), 1e-3 * std::abs(z)) << k;
    }
}

TEST(PortNetwork, OutputCutShortIsRefused)
{
    array_geometry g = three_ports();
    nec_text_run run = nec_run_text(array_deck_text(g), "t", {});
    ASSERT_EQ(run.error, "");
    // Cutting at the last RUN TIME keeps everything before the closing line, so the missing end is
    // the one sign that the output is incomplete.
    std::string cut = run.output.substr(0, run.output.rfind("RUN TIME"));
    nec_runs read = nec_output_runs(cut);
    EXPECT_NE(read.error.find("ends early"), std::string::npos) << read.error;
    port_network n = port_network_run(g, 2, "t", {});
    ASSERT_EQ(n.error, "");
}

TEST(PortNetwork, RefusesWiresThatOverlap)
{
    array_tower one = {"1", {1.0, 0.0, 0.0, 0.0, array_ref::origin}, 90.0, 0.5};
    // Differs from tower 1 in its second number, which does not move it: the distance is still 0
    // m.
    array_tower two = {"2", {1.0, 90.0, 0.0, 0.0, array_ref::origin}, 90.0, 0.5};
    array_structure on_one = {"S", 0.3, 0.0, 0.0, study_base::grounded, 0.0, 0.4};
    array_structure away = {"A", 0.3, 1.0, 90.0, study_base::grounded, 0.0, 0.4};
    // Same bearing as A, at 1.0005 against 1.0. The difference of 0.0005 km is the 0.5 m in the
    // expected refusal.
    array_structure beside_away = {"B", 0.3, 1.0005, 90.0, study_base::grounded, 0.0, 0.4};
    struct {
        const char* label;
        std::vector<array_tower> towers;
        std::vector<array_structure> structures;
        const char* refusal;
    } cases[] = {
        {"a structure on a tower", {one}, {on_one}, "structure S stands 0 m from tower 1"},
        {"two towers at one place", {one, two}, {}, "tower 2 stands 0 m from tower 1"},
        {"two structures half a metre apart", {one}, {away, beside_away},
            "structure B stands 0.5 m from structure A"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        array_geometry g = array_geometry_of(c.towers, c.structures, 1.0, 1.0);
        // rfind from position 0 tests for a prefix, so the rest of the message is left open.
        EXPECT_EQ(g.refusal.rfind(c.refusal, 0), 0u) << g.refusal;
    }
    // A tower and a structure 1 km apart are accepted, which shows that the check does not refuse
    // everything.
    EXPECT_EQ(array_geometry_of({one}, {away}, 1.0, 1.0).refusal, "");
}

} // namespace
