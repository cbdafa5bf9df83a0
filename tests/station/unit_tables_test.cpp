// What the screen's unit menus and the command line's suffixes rely on in the unit tables.
#include "station/unit_tables.h"

#include <algorithm>
#include <cctype>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct unit_names {
    const char* keys;
    std::string_view suffix;
};

template <class Unit, std::size_t count> std::vector<unit_names> names_of(const Unit* const (&units)[count])
{
    std::vector<unit_names> names;
    for (const Unit* unit : units)
        names.push_back({unit->keys, unit->suffix});
    return names;
}

// A key or suffix that two units share leaves the second out of reach, as does a suffix in
// capitals.
TEST(UnitTables, EveryUnitHasItsOwnLetterInBothCasesAndItsOwnSuffix)
{
    struct table_case {
        const char* quantity;
        std::vector<unit_names> names;
    };
    const table_case tables[] = {
        {"field", names_of(field_units)},
        {"distance", names_of(distance_units)},
        {"height", names_of(height_units)},
    };
    for (const table_case& table : tables) {
        std::set<char> keys;
        std::set<std::string> suffixes;
        for (const unit_names& unit : table.names) {
            SCOPED_TRACE(std::string(table.quantity) + " in " + std::string(unit.suffix));
            const std::string k = unit.keys;
            ASSERT_EQ(k.size(), 2u);
            EXPECT_TRUE(std::isupper(static_cast<unsigned char>(k[0])));
            EXPECT_EQ(k[1], std::tolower(static_cast<unsigned char>(k[0])));
            EXPECT_TRUE(keys.insert(k[0]).second) << "key " << k[0] << " chooses two units";
            EXPECT_TRUE(suffixes.insert(std::string(unit.suffix)).second)
                << "suffix " << unit.suffix << " names two units";
            // Typed units are matched in any case against the suffix in lower case.
            EXPECT_TRUE(std::none_of(
                unit.suffix.begin(), unit.suffix.end(), [](unsigned char c) { return std::isupper(c); }))
                << "suffix " << unit.suffix << " can never be typed";
        }
    }
}

// The command line states a refused value's range in the unit typed, through the way back.
TEST(UnitTables, EachWayBackUndoesItsConversion)
{
    for (const field_unit* unit : field_units)
        EXPECT_NEAR(unit->from_km(unit->km_from(621.37)), 621.37, 1e-9) << unit->suffix;
    for (const height_unit* unit : height_units) {
        for (double freq : {0.54, 1.0, 1.7}) {
            double typed = 77.7;
            EXPECT_NEAR(unit->from_wl(unit->wl_from(typed, freq), freq), typed, 1e-9)
                << unit->suffix << " at " << freq << " MHz";
        }
    }
}

} // namespace
