/*
 * Checks how read_number turns typed text into a double: it takes the longest leading decimal
 * number, gives zero where there is none, and ignores the locale. Results are compared exactly,
 * not within a tolerance. As -0.0 equals 0.0 in such a comparison, the sign of zero has a test of
 * its own.
 */
#include "station/number.h"

#include <clocale>
#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace {

struct number_case {
    const char* text;
    double value;
};

// Each text as get_kybrd leaves it: the typed characters, then blanks to 10.
const number_case number_cases[] = {
    {"12", 12.0},
    {"12.5", 12.5},
    {".5", 0.5},
    {"-.5", -0.5},
    {"+.5", 0.5},
    {"5.", 5.0},
    {"1e3", 1000.0},
    {"1E3", 1000.0},
    {"2.5e+1", 25.0},
    {"15e-1", 1.5},
    {"1e", 1.0},
    {"1e+", 1.0},
    {"1e-", 1.0},
    {"1ex", 1.0},
    {"12abc", 12.0},
    {"1.2.3", 1.2},
    {"1,5", 1.0},
    {"", 0.0},
    {".", 0.0},
    {"-", 0.0},
    {"+-1", 0.0},
    {"--1", 0.0},
    {"e5", 0.0},
    {".e5", 0.0},
    {"abc", 0.0},
    {"nan", 0.0},
    {"NAN", 0.0},
    {"-nan", 0.0},
    {"inf", 0.0},
    {"-inf", 0.0},
    {"infinity", 0.0},
    {"0x1A", 0.0},
    {"0X1a", 0.0},
    {"1e-999", 0.0},
    // The bounds must come out as the very doubles they are compared with.
    {"0.9999", 0.9999},
    {"0.54", 0.54},
    {"1.7", 1.7},
    {"0.625", 0.625},
    {"0.05", 0.05},
    {"0.03", 0.03},
    {"16.093440", 16.09344},
};

TEST(ReadNumber, TakesTheLeadingDecimalNumberOnly)
{
    for (const number_case& c : number_cases) {
        // Pads to ten characters, so a text in the table may have at most ten: a longer one would
        // wrap the unsigned subtraction round to a huge count.
        std::string buffer = std::string(c.text) + std::string(10 - std::string(c.text).size(), ' ');
        EXPECT_EQ(read_number(buffer.c_str()), c.value) << '"' << c.text << '"';
    }
}

TEST(ReadNumber, SkipsLeadingBlanksAsStrtodDoes)
{
    EXPECT_EQ(read_number("  42"), 42.0);
    EXPECT_EQ(read_number("\t-7.5"), -7.5);
    EXPECT_EQ(read_number("          "), 0.0);
}

TEST(ReadNumber, ZeroIsNeverNegative)
{
    // The last text is not written as zero but underflows to it, and must lose its sign as well.
    for (const char* text : {"-0", "-0.0", "-.0e5", "-0e-3", "-1e-999"})
        EXPECT_FALSE(std::signbit(read_number(text))) << text;
}

TEST(ReadNumber, NumbersPastTheDoublesRangeAreInfinite)
{
    EXPECT_EQ(read_number("1e999"), HUGE_VAL);
    EXPECT_EQ(read_number("-1e999"), -HUGE_VAL);
    // An exponent of twenty nines does not fit in 64 bits, so a reader that summed it up in an
    // integer would overflow.
    EXPECT_EQ(read_number("1e99999999999999999999"), HUGE_VAL);
    EXPECT_EQ(read_number("0.001e-99999999999999999"), 0.0);
}

TEST(ReadNumber, KeepsTheDecimalPointInAGermanLocale)
{
    const char* german = nullptr;
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "fr_FR.utf8"}) {
        // setlocale returns null and changes nothing when a locale is not installed, so the first
        // success is the one in force, and the skip below has nothing to undo.
        if (std::setlocale(LC_ALL, name)) {
            german = name;
            break;
        }
    }
    if (!german)
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    double point = read_number("1.5");
    double comma = read_number("1,5");
    // Both texts are read before this and checked after it, so the process is back in its starting
    // locale whatever the checks find.
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(point, 1.5) << german;
    EXPECT_EQ(comma, 1.0) << german;
}

} // namespace
