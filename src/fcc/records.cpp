/*
 * Gives the fixed wording for status codes and skip causes, one switch for each.
 */
#include "fcc/records.h"

namespace fcc {

const char* asr_status_meaning(char code)
{
    switch (code) {
    case 'A': return "cancelled";
    case 'C': return "constructed";
    case 'D': return "dismissed";
    case 'G': return "granted";
    case 'I': return "dismantled";
    case 'N': return "inactive";
    case 'O': return "owner removed";
    case 'P': return "pending";
    case 'R': return "returned";
    case 'T': return "terminated";
    case 'W': return "withdrawn";
    }
    // A code outside the list, lower case included, ends here, so callers must test for nullptr
    // before using the text.
    return nullptr;
}

std::string skip_cause_text(skip_cause cause)
{
    switch (cause) {
    case skip_cause::wrong_field_count: return "wrong field count";
    case skip_cause::missing_coordinate: return "coordinate missing";
    case skip_cause::not_a_number: return "not a number";
    case skip_cause::out_of_range: return "out of range";
    case skip_cause::no_position: return "no tower position";
    case skip_cause::unknown_reference: return "joins no record";
    case skip_cause::duplicate_key: return "key given twice";
    case skip_cause::cut_short: return "record cut short";
    }
    // Each cause returns above; a new one added to the enum without a case would read "unknown".
    return "unknown";
}

} // namespace fcc
