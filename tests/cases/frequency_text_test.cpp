// A frequency typed in kHz or MHz, or bare in the unit of its option or column: read in MHz,
// or refused with its range in the unit typed, a bare number never taken in the other unit.
#include "cases/frequency_text.h"
#include "support/case_name.h"

#include <gtest/gtest.h>

namespace {

struct frequency_case {
    std::string name;
    std::string typed;
    // The unit that a number typed without one is in; a typed unit overrides it, so 1.01MHz reads
    // the same under khz.
    bare_frequency bare;
    double mhz; // 0: refused
    // The whole text of the one error expected; left empty where the frequency is accepted.
    std::string message;
};

class Frequency : public testing::TestWithParam<frequency_case> { };

TEST_P(Frequency, IsReadInMhzOrRefusedInTheUnitTyped)
{
    const frequency_case& c = GetParam();
    std::vector<std::string> errors;
    std::optional<double> mhz = frequency_mhz(typed_with_unit("--freq", c.typed), c.bare, errors);
    // A refusal must give no value and exactly one error. The return keeps the refused cases away
    // from the dereference below.
    if (c.mhz == 0.0) {
        EXPECT_FALSE(mhz);
        EXPECT_EQ(errors, std::vector<std::string>{c.message});
        return;
    }
    // The message is built only if the assertion fails, so errors.at(0) is not reached on success,
    // when errors is empty.
    ASSERT_TRUE(mhz) << errors.at(0);
    // Exact equality: 1010 kHz has to convert to the same double as the literal 1.01.
    EXPECT_EQ(*mhz, c.mhz);
    EXPECT_TRUE(errors.empty());
}

// Short names for the table; inside the test body the local mhz hides this one.
constexpr bare_frequency mhz = bare_frequency::mhz;
constexpr bare_frequency khz = bare_frequency::khz;

// The hint comes only for a bare number that fits the band in the other unit: 1010 read as kHz is
// 1.01 MHz and gets one, while 2000 would be 2 MHz, above 1.7, and gets none. With a typed unit
// there is no hint, and the range is told in that unit.
INSTANTIATE_TEST_SUITE_P(Typed, Frequency,
    testing::Values(frequency_case{"kHz", "1010kHz", mhz, 1.01, ""},
        frequency_case{"MHz", "1.01MHz", khz, 1.01, ""},
        frequency_case{"any case, a blank before the unit", "1010 KHZ", mhz, 1.01, ""},
        frequency_case{"bare in MHz", "1.01", mhz, 1.01, ""},
        frequency_case{"bare in kHz", "1010", khz, 1.01, ""},
        frequency_case{"band's bottom in kHz", "540kHz", mhz, 0.54, ""},
        frequency_case{"band's top in kHz", "1700kHz", mhz, 1.7, ""},
        frequency_case{"bare kHz on the MHz option", "1010", mhz, 0,
            "--freq 1010 is out of range: 0.54 to 1.7 MHz; did you mean 1010 kHz (1.01 MHz)?"},
        frequency_case{"bare MHz in the kHz column", "1.01", khz, 0,
            "--freq 1.01 is out of range: 540 to 1700 kHz; did you mean 1.01 MHz (1010 kHz)?"},
        frequency_case{"bare, in neither unit's band", "2000", mhz, 0,
            "--freq 2000 is out of range: 0.54 to 1.7 MHz"},
        frequency_case{"typed in MHz is not second-guessed", "1010MHz", mhz, 0,
            "--freq 1010MHz is out of range: 0.54 to 1.7 MHz"},
        frequency_case{"above the band in kHz", "1710kHz", mhz, 0,
            "--freq 1710kHz is out of range: 540 to 1700 kHz"},
        frequency_case{"an unknown unit", "1010Hz", mhz, 0, "--freq 1010Hz has an unknown unit: give kHz or MHz"},
        frequency_case{"a unit without a number", "kHz", mhz, 0, "--freq kHz has no number"},
        frequency_case{"no number at all", "1,01MHz", mhz, 0, "--freq 1,01MHz is not a number"}),
    case_name());

} // namespace
