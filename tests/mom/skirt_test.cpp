#include "mom/skirt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

struct refusal_case {
    const char* label;
    double tower_wl, freq, radius;
    skirt_geometry skirt;
    const char* says;
};

TEST(SkirtModel, GeometryThatBreaksTheSegmentRulesIsRefusedWithItsReason)
{
    const refusal_case cases[] = {
        {"two wires", 0.3, 1.0, 0.3, {2, 1.3, 3.0, 60.0}, "3 or 4 wires, or 1 detuning wire, not 2"},
        {"offset within 3 tower radii", 0.3, 1.0, 0.3, {4, 0.8, 3.0, 60.0},
            "offset of 0.8 m stands within 3 radii of the tower's axis (radius 0.3 m): give at least 0.9 m"},
        {"ring on the ground", 0.3, 1.0, 0.3, {4, 1.3, 0.0, 60.0}, "lead to the ground shorter than 0.02 m"},
        {"bond above the top", 0.3, 1.0, 0.3, {4, 1.3, 3.0, 95.0}, "above the tower's top at 89.91 m"},
        {"bond below the ring", 0.3, 1.0, 0.3, {3, 1.3, 30.0, 20.0}, "is not above its ring at 30 m"},
        {"bond a hair below the top", 0.3, 1.0, 0.3, {4, 1.3, 3.0, 89.7},
            "leaves a segment of the tower shorter than 0.6 m"},
        {"a tall tower in short segments", 0.625, 0.54, 0.3, {4, 1.3, 3.0, 300.0},
            "more than the 1500 one nec2c run takes"},
        {"the tower itself too thick", 0.05, 1.7, 1.0, {4, 4.0, 1.0, 5.0},
            "fewer than the 8 the model needs"},
    };
    for (const refusal_case& c : cases) {
        SCOPED_TRACE(c.label);
        skirt_model m = skirt_model_at(c.tower_wl, c.freq, c.radius, c.skirt);
        EXPECT_NE(m.refusal.find(c.says), std::string::npos) << m.refusal;
    }
    // the edges themselves are modelled
    EXPECT_EQ(skirt_model_at(0.3, 1.0, 0.3, {4, 0.9, 0.02, 89.91}).refusal, "");
}

bool same(const nec_point& a, const nec_point& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

// The wires meet end to end where the skirt joins the tower, the ring and the lead, and the port is
// the lead's segment at the ground.
TEST(SkirtModel, WiresMeetAtTheBondTheRingAndTheLead)
{
    struct shape_case {
        int wires;
        size_t expected_wires;
    };
    // tower in two, then each skirt wire and its bond, the ring's sides, the lead
    for (shape_case c :
        {shape_case{4, 2 + 8 + 4 + 1}, shape_case{3, 2 + 6 + 3 + 1}, shape_case{1, 2 + 2 + 1}}) {
        SCOPED_TRACE(c.wires);
        skirt_model m = skirt_model_at(0.3, 1.0, 0.3, {c.wires, 1.3, 3.0, 60.0});
        ASSERT_EQ(m.refusal, "");
        ASSERT_EQ(m.wires.size(), c.expected_wires);
        EXPECT_EQ(m.wires[0].to.z, 60.0);
        EXPECT_TRUE(same(m.wires[1].from, m.wires[0].to));
        for (int i = 0; i < c.wires; i++) {
            const nec_wire& skirt = m.wires[2 + 2 * i];
            const nec_wire& bond = m.wires[3 + 2 * i];
            EXPECT_TRUE(same(bond.from, m.wires[0].to));
            EXPECT_TRUE(same(bond.to, skirt.to));
            EXPECT_EQ(skirt.from.z, 3.0);
        }
        const nec_wire& lead = m.wires.back();
        EXPECT_EQ(lead.from.z, 0.0);
        EXPECT_TRUE(same(lead.to, m.wires[2].from));
        EXPECT_EQ(m.port.tag, static_cast<int>(m.wires.size()));
        EXPECT_EQ(m.port.segment, 1);
        // no segment longer than the skirt's gap to the tower's surface
        for (const nec_wire& w : m.wires) {
            double length = std::hypot(w.to.x - w.from.x, w.to.y - w.from.y, w.to.z - w.from.z);
            EXPECT_LE(length / w.segments, 1.0 + 1e-9);
        }
    }
    // bonded at the top, the tower is one wire
    skirt_model topped = skirt_model_at(0.3, 1.0, 0.3, {4, 1.3, 3.0, 89.91});
    ASSERT_EQ(topped.refusal, "");
    EXPECT_EQ(topped.wires.size(), 1u + 8 + 4 + 1);
}

} // namespace
