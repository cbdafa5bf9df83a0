#include "info/viewer.h"

#include "console/console.h"
#include "platform/keyboard.h"
#include "platform/teletype.h"

namespace {

constexpr unsigned char enter = 13;
constexpr unsigned char escape = 27;
constexpr unsigned char backspace = 8;

void erase_last_echo()
{
    stream_write("\b \b");
}

} // namespace

// Pads with NULs, unlike get_kybrd's blanks, so the key word carries no trailing blanks.
void get_string(char* inputs, int limit)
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
        } else if (byte >= 32 && byte <= 127) {
            stream_put(byte);
            inputs[count++] = static_cast<char>(byte);
        }
    }
    for (int k = count; k <= limit; ++k)
        inputs[k] = '\0';
}
