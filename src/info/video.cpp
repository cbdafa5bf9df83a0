#include "info/viewer.h"

// The text video memory. On the PC the video mode chose between the monochrome and
// the colour adapter's memory; the emulation has one page for both.
screen_type* screen_addr()
{
    return &video_page_memory(0);
}
