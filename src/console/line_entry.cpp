/*
 * Reads keys one at a time into a fixed field, echoing what it keeps, until Enter or Escape.
 * read_line adds no terminator; get_kybrd does, so its buffer needs limit + 1 bytes.
 */
#include "console/console.h"

#include "platform/keyboard.h"
#include "platform/teletype.h"

namespace {

constexpr unsigned char enter = 13;
constexpr unsigned char escape = 27;
constexpr unsigned char backspace = 8;

// Backspace only moves the cursor, so a blank must overwrite the character before moving back
// again.
void erase_last_echo()
{
    stream_write("\b \b");
}

} // namespace

int read_line(char* buffer, int limit)
{
    int count = 0;
    for (;;) {
        unsigned char byte = key_read();
        if (byte == enter)
            break;
        if (byte == escape) {
            count = 0;
            break;
        }
        if (count == limit) {
            if (byte == backspace) {
                --count;
                erase_last_echo();
            } else {
                beep();
            }
        } else if (byte == backspace) {
            if (count > 0) {
                --count;
                erase_last_echo();
            }
        } else if (byte == 0) {
            key_read();
        } else if (static_cast<signed char>(byte) > 31) {
            // Bytes from 128 up are negative as signed char, so only 32 to 127 are kept.
            stream_put(byte);
            buffer[count++] = static_cast<char>(byte);
        }
    }
    return count;
}

void get_kybrd(char* buffer, int limit)
{
    int count = read_line(buffer, limit);
    for (int i = count; i < limit; ++i)
        buffer[i] = ' ';
    buffer[limit] = '\0';
}
