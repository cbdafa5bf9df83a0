#include "support/angle_check.h"

#include "cases/angle_text.h"

#include <cmath>

namespace {

// A reason fit for a message: not empty, short (the reader's own message quotes the text, cut
// short with each hidden byte spelt out), and no byte below a blank or DEL in it.
bool is_printable_reason(const std::string& why)
{
    if (why.empty() || why.size() > 512)
        return false;
    for (char c : why)
        if (static_cast<unsigned char>(c) < 0x20 || c == '\x7f')
            return false;
    return true;
}

} // namespace

std::string angle_check(const std::string& text)
{
    for (angle_axis axis : {angle_axis::latitude, angle_axis::longitude}) {
        double degrees = 0;
        std::string why;
        if (read_angle(text, axis, &degrees, &why)) {
            if (!std::isfinite(degrees))
                return "read as a degree that is not finite";
        } else if (!is_printable_reason(why)) {
            return "refused with a reason unfit for a message: \"" + why + "\"";
        }
    }
    return "";
}
