/*
 * Feeds tower tables as CSV text and structure cells as typed to the study's readers, and checks
 * the values or the messages that come out. The table tests go through towers_of, which wraps a
 * string in a stream and returns the towers while the errors gather in the caller's vector. The
 * wire test builds its typed cells directly. Both routes must turn face widths into the same kind
 * of equivalent radius, their sum divided by 2 pi.
 */
#include "cases/study_structures.h"
#include "cases/study_tables.h"

#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <numbers>

namespace {

// Takes the text by value because fmemopen wants a writable buffer, which has to outlive the
// stream; the stream is closed before the copy goes. The reader's notes are dropped, so no test
// here sees them.
std::vector<array_tower> towers_of(std::string text, std::vector<std::string>& errors)
{
    std::FILE* file = fmemopen(text.data(), text.size(), "rb");
    std::vector<std::string> notes;
    std::vector<array_tower> towers = study_read_towers(file, "towers.csv", errors, notes);
    std::fclose(file);
    return towers;
}

TEST(StudyTables, TowerRadiusFromItsRadiusItsFaceWidthsOrTheDefault)
{
    std::vector<std::string> errors;
    // The header mixes case and has blanks around names, and the ref cells differ in case, to show
    // that neither matters. Row A leaves ref and the radius cells empty and gets origin and 0.5 m.
    std::vector<array_tower> towers =
        towers_of("TOWER, Field_Ratio ,phase_deg,spacing_deg,orientation_deg,ref,"
                  "height_deg,radius_m,face_width_m,faces\n"
                  "A,1,0,0,0,,90,,,\n"
                  "B,0.8,95,90,10,previous,80,0.3,,\n"
                  "C,0.5,-20,90,10,Previous,70,,1.5,3\n"
                  "D,0.5,-20,90,10,origin,70,,2,4\n",
            errors);
    // Errors are compared first so that a failure prints them; the size is asserted before the
    // towers are indexed.
    ASSERT_EQ(errors, std::vector<std::string>{});
    ASSERT_EQ(towers.size(), 4u);
    EXPECT_EQ(towers[0].radius_m, 0.5);
    EXPECT_EQ(towers[0].element.ref, array_ref::origin);
    EXPECT_EQ(towers[1].radius_m, 0.3);
    EXPECT_EQ(towers[1].element.ref, array_ref::previous);
    EXPECT_EQ(towers[2].element.ref, array_ref::previous);
    // the circle whose circumference is the faces' widths together
    EXPECT_NEAR(towers[2].radius_m, 4.5 / (2.0 * std::numbers::pi), 1e-12);
    // Four faces of 2 m make 8 m around, a radius of about 1.273 m.
    EXPECT_NEAR(towers[3].radius_m, 8.0 / (2.0 * std::numbers::pi), 1e-12);
    EXPECT_EQ(towers[1].element.field_ratio, 0.8);
    EXPECT_EQ(towers[1].element.phase_deg, 95.0);
    EXPECT_EQ(towers[1].height_deg, 80.0);
}

TEST(StudyTables, EachFaultOfATowerRowIsToldWithItsLine)
{
    const std::string header =
        "tower,field_ratio,phase_deg,spacing_deg,orientation_deg,ref,height_deg,radius_m,"
        "face_width_m,faces\n";
    struct {
        const char* row;
        const char* message;
    } cases[] = {
        {"A,x,0,0,0,,90,,,", "towers.csv:2: field_ratio x is not a number"},
        {"A,1,0,0,0,,,,,", "towers.csv:2: height_deg is missing"},
        {"A,1,400,0,0,,90,,,", "towers.csv:2: phase_deg 400 is out of range: -360 to 360 degrees"},
        {"A,1,0,0,0,sideways,90,,,", "towers.csv:2: ref sideways is not origin or previous"},
        {"A,1,0,0,0,,90,0.3,1,3", "towers.csv:2: give radius_m or face_width_m, not both"},
        {"A,1,0,0,0,,90,,1,5",
            "towers.csv:2: faces 5 is not 3 or 4: face_width_m needs the number of faces"},
        // echoed cells show their controls and are cut short, as the batch's are
        {"A,1,0,0,0,\xc2\x9b" "2J,90,,,", "towers.csv:2: ref \\u009b2J is not origin or previous"},
        {"A,\x9b" "1,0,0,0,,90,,,", "towers.csv:2: field_ratio \\x9b1 is not a number"},
        {"A,1,0,0,0,,90,,1,\xe2\x80\xae" "3",
            "towers.csv:2: faces \\u202e3 is not 3 or 4: face_width_m needs the number of faces"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        std::vector<std::string> errors;
        std::vector<array_tower> towers = towers_of(header + c.row + "\n", errors);
        // The faulty row must not come back as a half-filled tower.
        EXPECT_TRUE(towers.empty());
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0], c.message);
    }
    std::vector<std::string> cut;
    // 300 sevens and the x make 301 bytes: the message keeps the first 64 and tells the full
    // length. The x is what makes the cell no number.
    towers_of(header + "A," + std::string(300, '7') + "x,0,0,0,,90,,,\n", cut);
    ASSERT_EQ(cut.size(), 1u);
    EXPECT_EQ(cut[0], "towers.csv:2: field_ratio " + std::string(64, '7') + "... (301 bytes) is not a number");

    std::vector<std::string> errors;
    towers_of("tower,field_ratio,phase_deg,spacing_deg,height_deg\nA,1,0,0,90\n", errors);
    EXPECT_EQ(
        errors, std::vector<std::string>{"towers.csv:1: the header has no column \"orientation_deg\""});
}

TEST(StudyTables, StructureBaseAndWire)
{
    // An empty base means grounded. A number, with or without ohm or ohms after it, is a reactance
    // and keeps its sign.
    struct {
        const char* base;
        study_base kind;
        double reactance;
    } cases[] = {
        {"", study_base::grounded, 0.0},
        {"Grounded", study_base::grounded, 0.0},
        {"insulated", study_base::insulated, 0.0},
        {"+529", study_base::reactance, 529.0},
        {"-300 ohm", study_base::reactance, -300.0},
        {"12.5ohms", study_base::reactance, 12.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.base);
        // Only the base is filled in, so the radius must be the 0.5 passed to study_wire_of as its
        // fallback.
        typed_wire wire{{c.base, "", "base", c.base}, {}, {}, {}};
        // Made anew and zeroed for each case, so a reactance can't carry over from the one before.
        array_structure s{};
        std::vector<std::string> errors;
        ASSERT_TRUE(study_wire_of(wire, 0.5, s, errors)) << errors.front();
        EXPECT_EQ(s.base, c.kind);
        EXPECT_EQ(s.reactance_ohms, c.reactance);
        EXPECT_EQ(s.radius_m, 0.5);
    }
    // Three faces of 1.2 m make 3.6 m around, a radius of about 0.573 m, which must win over the
    // fallback of 0.5.
    typed_wire lattice{{}, {}, {"1.2", "", "face_width", "1.2"}, {"3", "", "faces", "3"}};
    array_structure s{};
    std::vector<std::string> errors;
    ASSERT_TRUE(study_wire_of(lattice, 0.5, s, errors));
    EXPECT_NEAR(s.radius_m, 3.6 / (2.0 * std::numbers::pi), 1e-12);
}

} // namespace
