#include "info/viewer.h"

// The text video memory of the active display page. The BIOS answers the mode and
// the page together; the mode chose between the monochrome and the colour adapter's
// memory, and the emulation keeps one memory for both, so only the page picks it.
screen_type* screen_addr()
{
    video_mode();
    return &video_page_memory(video_page());
}
