#include "cli/suggest.h"

#include "formats/letter_case.h"
#include <algorithm>

namespace {

// The optimal string alignment distance: insertions, deletions, substitutions and swaps of
// neighbours, each one mistake.
std::size_t mistakes(std::string_view a, std::string_view b)
{
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i)
        d[i][0] = i;
    for (std::size_t j = 0; j <= b.size(); ++j)
        d[0][j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i)
        for (std::size_t j = 1; j <= b.size(); ++j) {
            std::size_t changed = lower_case(a[i - 1]) == lower_case(b[j - 1]) ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + changed});
            if (i > 1 && j > 1 && lower_case(a[i - 1]) == lower_case(b[j - 2]) &&
                lower_case(a[i - 2]) == lower_case(b[j - 1]))
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    return d[a.size()][b.size()];
}

std::string_view without_dashes(std::string_view name)
{
    while (!name.empty() && name.front() == '-')
        name.remove_prefix(1);
    return name;
}

} // namespace

std::string nearest_known(std::string_view typed, const std::vector<std::string>& known)
{
    // Names longer than the longest known one cannot be near it; this also bounds the table.
    constexpr std::size_t longest_typed = 64;
    if (typed.size() > longest_typed)
        return "";
    // One mistake in every three letters, at least one and at most three.
    std::size_t allowed = std::clamp<std::size_t>(without_dashes(typed).size() / 3, 1, 3);
    std::string best;
    std::size_t best_mistakes = allowed + 1;
    for (const std::string& name : known) {
        std::size_t count = mistakes(typed, name);
        if (count < best_mistakes) {
            best = name;
            best_mistakes = count;
        }
    }
    return best;
}
