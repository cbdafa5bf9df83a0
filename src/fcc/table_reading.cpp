/*
 * Checks each record's field count against those a table may have, and tells a damaged record from
 * a wrong file. fits is called per record and files misfits through skip; finish must follow the
 * last record, to judge files too short for fits to do so.
 */
#include "fcc/table_reading.h"

#include "formats/visible_text.h"

namespace fcc {

namespace {

// So many records of another field count at a file's start make it another file.
constexpr std::uint64_t records_to_judge = 16;

std::string counts_text(const std::set<std::size_t>& counts)
{
    std::string text;
    for (std::size_t count : counts)
        text += (text.empty() ? "" : " or ") + std::to_string(count);
    return text;
}

} // namespace

table_reading::table_reading(
    std::string file, std::string expected, std::set<std::size_t> counts, read_summary& summary)
    : file_(std::move(file)), expected_(std::move(expected)), counts_(std::move(counts)), summary_(summary)
{
}

std::string table_reading::refusal(std::size_t count) const
{
    return visible_text(file_, message_limit) + ": its records have " + std::to_string(count) +
        " fields where " + expected_ + " has " + counts_text(counts_) + ": a file of another layout, not " +
        expected_;
}

bool table_reading::fits(const std::vector<std::string_view>& fields, std::uint64_t line)
{
    if (++records_ == 1)
        first_count_ = fields.size();
    if (counts_.count(fields.size())) {
        ++fitted_;
        return true;
    }
    // One fitting record ends this test for good. With none, the 16th misfit throws, and the
    // message gives the first record's count.
    if (fitted_ == 0 && records_ >= records_to_judge)
        throw input_error(refusal(first_count_));
    std::string detail =
        std::to_string(fields.size()) + " fields where " + expected_ + " has " + counts_text(counts_);
    // The set is sorted, so rbegin is the largest count allowed; it must not be empty. Only a
    // surplus of fields can come from a typed separator.
    if (fields.size() > *counts_.rbegin())
        detail += " (a | typed into a text field?)";
    skip(line, skip_cause::wrong_field_count, detail);
    return false;
}

void table_reading::skip(std::uint64_t line, skip_cause cause, std::string detail)
{
    summary_.skipped.push_back({{file_, line}, cause, std::move(detail)});
}

void table_reading::finish() const
{
    // Catches a file of 1 to 15 records, none fitting. A file with no records passes.
    if (records_ > 0 && fitted_ == 0)
        throw input_error(refusal(first_count_));
}

std::string field_detail(std::string_view name, std::string_view field)
{
    return std::string(name) + " \"" + visible_text(field) + "\"";
}

} // namespace fcc
