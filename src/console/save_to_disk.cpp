#include "console/console.h"

#include "platform/delay.h"
#include "platform/file_output.h"
#include "platform/screen.h"
#include "platform/teletype.h"

namespace {

constexpr int name_limit = 24;
constexpr int saved_rows = 24;
// As long as a range notice stays, so that a failed save can be read before the
// command loop clears the line.
constexpr int failure_notice_ms = 3000;

const char prompt[] = "SAVE TO <DR:FILENAME.EXT>: ";
const char cannot_save[] = "!! CANNOT SAVE TO: %s !!";
const char write_error[] = "!! FILE/DEVICE ERROR !! ";

void clear_row_from_start(int row)
{
    screen_goto(1, row);
    screen_clear_to_eol();
}

// The typed name without the blank fill; blanks inside the name are part of it.
void typed_name(const char* field, char* name)
{
    int length = name_limit;
    while (length > 0 && field[length - 1] == ' ')
        --length;
    for (int i = 0; i < length; ++i)
        name[i] = field[i];
    name[length] = '\0';
}

// On the command line, never at the cursor: there it would land on the form and be
// saved with it the next time.
void show_write_error()
{
    clr_cmd_line();
    stream_write(write_error);
    beep();
}

// Rows 1 to 24 read through the cursor, 80 characters and CR LF a row; false when
// any write failed. A failed character cuts its row short, a failed line end the save.
bool write_screen_text()
{
    bool all_written = true;
    for (int row = 1; row <= saved_rows; ++row) {
        for (int col = 1; col <= screen_cols; ++col) {
            screen_goto(col, row);
            if (!file_write_byte(screen_read_at_cursor().ch)) {
                show_write_error();
                all_written = false;
                break;
            }
        }
        if (!file_write_byte('\r') || !file_write_byte('\n')) {
            show_write_error();
            return false;
        }
    }
    return all_written;
}

} // namespace

void save_scrn_to_disk()
{
    int row = screen_row();
    clear_row_from_start(row);
    stream_write(prompt);
    char field[name_limit + 1];
    get_kybrd(field, name_limit);
    if (field[0] == ' ')
        return;

    clear_row_from_start(row);
    char name[name_limit + 1];
    typed_name(field, name);
    if (!file_open(name)) {
        stream_printf(cannot_save, field);
        beep();
        delay_ms(failure_notice_ms);
        return;
    }
    bool saved = write_screen_text();
    if (!file_close()) {
        show_write_error();
        saved = false;
    }
    if (!saved)
        delay_ms(failure_notice_ms);
}
