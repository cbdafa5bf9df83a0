#include "fcc/records.h"

namespace fcc {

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
    return "unknown";
}

} // namespace fcc
