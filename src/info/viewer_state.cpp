/*
 * Defines the variables that the viewer's indexing, paging and drawing routines share.
 */
#include "info/viewer.h"

namespace viewer {

const char* buf_ptr = nullptr;
int line_ptr[max_lines];
long no_bytes = 0;
int end = 0;
int line_count = 0;
char lc_scrn[15];
screen_type* screen_ptr = nullptr;
const char title[80] = "+++ On AM Re-Radiation +++";

} // namespace viewer
