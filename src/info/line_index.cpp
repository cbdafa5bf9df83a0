#include "info/viewer.h"

using viewer::end;
using viewer::line_count;
using viewer::line_ptr;
using viewer::no_bytes;

// Each NUL starts a new line. The scan ends at the end mark, at the end of the
// storage, at the scan limit, or at a line end the index has no room for; each of
// these is taken as if the end mark stood there.
void build_line_index(const char* body, long size)
{
    long limit = size < viewer::max_scan ? size : viewer::max_scan;
    line_count = 0;
    line_ptr[line_count++] = 0;
    for (no_bytes = 0; no_bytes < limit && body[no_bytes] != viewer::end_mark; ++no_bytes) {
        if (body[no_bytes] != '\0')
            continue;
        if (line_count == viewer::max_lines)
            break;
        line_ptr[line_count++] = static_cast<int>(no_bytes + 1);
    }
    end = line_count - 1;
}
