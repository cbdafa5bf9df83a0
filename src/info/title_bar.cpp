#include "info/viewer.h"

#include <cstring>

namespace {
constexpr unsigned char shade = 177;
constexpr unsigned char title_attr = 1;
} // namespace

// Row 1: shade all across, the title centred on it; the shade keeps the cleared screen's attribute.
void title_line()
{
    scrn_char* row = (*viewer::screen_ptr)[0];
    for (int col = 0; col < screen_cols; ++col)
        row[col].ch = shade;
    int len = static_cast<int>(strnlen(viewer::title, sizeof viewer::title));
    int x = 39 - len / 2;
    for (int k = 0; k < len; ++k)
        row[x + k] = {static_cast<unsigned char>(viewer::title[k]), title_attr};
}
