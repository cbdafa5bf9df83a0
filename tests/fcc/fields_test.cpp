// Numbers as the FCC's fields hold them: a value that is not wholly a finite number is none.
#include "fcc/fields.h"
#include "fcc/latin1_text.h"

#include <gtest/gtest.h>

namespace {

TEST(Fields, ReadsOnlyWholeFiniteNumbers)
{
    // Each case pairs a field with its number, or with std::nullopt where the reader must give
    // none; blanks around a number and a leading plus are allowed.
    struct {
        const char* field;
        std::optional<double> number;
    } cases[] = {
        {"121.9", 121.9},
        {" 45.7 ", 45.7},
        {"+5", 5},
        {"-150.0", -150},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"12x", std::nullopt},
        {"1e5", std::nullopt}, // no field of the FCC's is written so
        {"inf", std::nullopt},
        {"nan", std::nullopt},
        {"+-3", std::nullopt},
        {"1.2.3", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fcc::field_number(c.field), c.number) << '"' << c.field << '"';
    EXPECT_EQ(fcc::field_integer("90000001"), 90000001);
    // A fraction is refused, not rounded. Twenty nines, about 1e20, exceed the largest 64-bit
    // value of about 1.8e19 and must give none, not a wrapped number.
    EXPECT_EQ(fcc::field_integer("9000000.5"), std::nullopt);
    EXPECT_EQ(fcc::field_integer("99999999999999999999"), std::nullopt);
}

TEST(Fields, SplitsAtEveryBarKeepingEmptyFields)
{
    std::vector<std::string_view> fields;
    fcc::split_fields("RA||x|", fields);
    EXPECT_EQ(fields, (std::vector<std::string_view>{"RA", "", "x", ""}));
    // The vector still holds four fields here, so this call also shows that old fields are
    // replaced.
    fcc::split_fields("", fields);
    EXPECT_EQ(fields, (std::vector<std::string_view>{""}));
}

TEST(Fields, TakesTextAsLatin1AndGivesUtf8WithoutControls)
{
    EXPECT_EQ(fcc::latin1_text("  Soci\xe9t\xe9  "), "Soci\xc3\xa9t\xc3\xa9");
    // 0x1B and 0x9B are both control characters in Latin-1.
    EXPECT_EQ(fcc::latin1_text("A\x1b[2JB\x9b"), "A?[2JB?");
    EXPECT_EQ(fcc::latin1_text("\xff"), "\xc3\xbf");
}

} // namespace
