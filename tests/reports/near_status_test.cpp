// The pairs' structure_status column: the ASR's word for a code, and the code itself where the
// ASR has no word for it, so that an odd code still reaches the reader.
#include "reports/near_output.h"

#include <gtest/gtest.h>

TEST(NearStatus, NamesTheMeaningOrKeepsTheCode)
{
    const std::pair<char, const char*> cases[] = {
        {'C', "constructed"}, {'G', "granted"}, {'O', "owner removed"}, {'X', "X"}, {'c', "c"}};
    for (const auto& [code, text] : cases)
        EXPECT_EQ(structure_status_text(code), text) << code;
}
