#include "info/viewer.h"

// The text video memory of the active display page. On the PC the mode chose between
// the monochrome and the colour adapter's memory; the emulation has one for both.
screen_type* screen_addr()
{
    return &video_page_memory(video_page());
}
