/*
 * Condenses a read_summary into one line: skipped records are tallied by cause, left-out ones
 * summed over their reasons, and a part with nothing to tell is dropped.
 */
#include "fcc/summary_text.h"

#include <map>

namespace fcc {

namespace {

std::string records(std::uint64_t count)
{
    return std::to_string(count) + (count == 1 ? " record" : " records");
}

// Works for both maps, as `name` turns either key type into text. The parts follow the map's key
// order, so causes come in the enum's order and not by size.
template <typename Counts> std::string counts_text(const Counts& counts, auto name)
{
    std::string text;
    for (const auto& [key, count] : counts)
        text += (text.empty() ? "" : ", ") + std::to_string(count) + " " + name(key);
    return text;
}

} // namespace

std::string summary_text(std::string_view source, const read_summary& summary)
{
    std::map<skip_cause, std::uint64_t> by_cause;
    for (const skipped_record& record : summary.skipped)
        ++by_cause[record.cause];
    std::uint64_t left_out = 0;
    for (const auto& [reason, count] : summary.left_out)
        left_out += count;
    std::string text;
    if (!summary.skipped.empty())
        text = records(summary.skipped.size()) + " not read (" + counts_text(by_cause, skip_cause_text) + ")";
    if (left_out > 0)
        text += (text.empty() ? "" : "; ") + records(left_out) + " left out (" +
            counts_text(summary.left_out, [](const std::string& reason) { return reason; }) + ")";
    return text.empty() ? "" : std::string(source) + ": " + text;
}

} // namespace fcc
