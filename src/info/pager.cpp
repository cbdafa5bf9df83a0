/*
 * Runs the information viewer: info_txt draws the fixed rows, indexes the article, then reads keys
 * until Escape. A zero byte announces an extended key, whose second byte cmd_key reads to move
 * line_count and redraw.
 */
#include "info/info_txt.h"

#include "console/console.h"
#include "info/article.h"
#include "info/viewer.h"
#include "platform/keyboard.h"
#include "platform/keys.h"

using viewer::end;
using viewer::line_count;

namespace {
constexpr unsigned char escape = 27;
} // namespace

int info_txt()
{
    viewer::buf_ptr = &text[0][0];
    // Set before title_line and command_line, which draw through this pointer.
    viewer::screen_ptr = screen_addr();
    screen_clear();
    beep();
    title_line();
    command_line();
    build_line_index(viewer::buf_ptr, sizeof text);
    line_count = 0;
    display_scrn();
    for (;;) {
        unsigned char key = key_read();
        if (key == escape)
            break;
        if (key == 0)
            cmd_key();
        else
            beep();
    }
    screen_clear();
    return 0;
}

// The second byte of an extended key moves the view; the last page has end - 22 on top.
void cmd_key()
{
    switch (key_read()) {
    case scan_home:
        line_count = 0;
        break;
    case scan_up:
        if (line_count > 0)
            --line_count;
        break;
    case scan_pgup:
        line_count = line_count - viewer::text_rows > 0 ? line_count - viewer::text_rows : 0;
        break;
    case scan_end:
        line_count = end - (viewer::text_rows - 1);
        break;
    case scan_down:
        // With end = 170 the last step is from 147 to 148, as 148 + 23 is not below 171.
        if (line_count + viewer::text_rows < end + 1)
            ++line_count;
        break;
    case scan_pgdn:
        if (line_count + 2 * viewer::text_rows < end + 1)
            line_count += viewer::text_rows;
        else
            line_count = end - (viewer::text_rows - 1);
        break;
    case scan_alt_k:
        key_word();
        break;
    default:
        beep();
        break;
    }
    display_scrn();
}
