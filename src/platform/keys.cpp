#include "platform/keys.h"

#include "platform/cp437.h"
#include "platform/keyboard.h"

namespace {

constexpr unsigned char esc = 27;
// Longer than any key sequence a terminal sends; anything longer is noise.
constexpr int max_sequence = 16;

unsigned char sequence[max_sequence];
int sequence_len = 0;
bool utf8_input = false;
char32_t utf8_code = 0;
int utf8_missing = 0;

// PC scan codes of Alt with the letters a to z.
constexpr unsigned char alt_letter_scan[26] = {
    30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
    49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44,
};

int alt_scan(unsigned char c)
{
    if (c >= 'a' && c <= 'z')
        return alt_letter_scan[c - 'a'];
    if (c >= 'A' && c <= 'Z')
        return alt_letter_scan[c - 'A'];
    if (c >= '1' && c <= '9')
        return 120 + (c - '1');
    if (c == '0')
        return 129;
    if (c == '-')
        return 130;
    if (c == '=')
        return 131;
    return -1;
}

// The key of "ESC [ n ~", the sequences of vt220-style terminals.
int tilde_scan(int n)
{
    switch (n) {
    case 1: case 7: return scan_home;
    case 2: return scan_ins;
    case 3: return scan_del;
    case 4: case 8: return scan_end;
    case 5: return scan_pgup;
    case 6: return scan_pgdn;
    case 11: case 12: case 13: case 14: case 15: return scan_f1 + (n - 11);
    case 17: case 18: case 19: case 20: case 21: return scan_f1 + 5 + (n - 17);
    case 23: return scan_f11;
    case 24: return scan_f12;
    default: return -1;
    }
}

// The key of a final letter after "ESC [" or "ESC O", with any modifiers ignored.
int letter_scan(unsigned char final)
{
    switch (final) {
    case 'A': return scan_up;
    case 'B': return scan_down;
    case 'C': return scan_right;
    case 'D': return scan_left;
    case 'H': return scan_home;
    case 'F': return scan_end;
    case 'P': case 'Q': case 'R': case 'S': return scan_f1 + (final - 'P');
    case 'Z': return scan_shift_tab;
    default: return -1;
    }
}

int first_parameter(const unsigned char* p, const unsigned char* stop)
{
    int n = 0;
    for (; p < stop && *p >= '0' && *p <= '9'; ++p)
        n = n * 10 + (*p - '0');
    return n;
}

void put_scan(int scan)
{
    if (scan >= 0)
        keys_put_extended(static_cast<unsigned char>(scan));
}

// Acts on a complete "ESC [ ..." sequence; unknown ones come to nothing.
void finish_csi()
{
    unsigned char final = sequence[sequence_len - 1];
    if (sequence_len == 4 && sequence[2] == '[') {
        // The Linux console's F1 to F5: "ESC [ [ A" to "ESC [ [ E".
        if (final >= 'A' && final <= 'E')
            put_scan(scan_f1 + (final - 'A'));
        return;
    }
    if (final == '~')
        put_scan(tilde_scan(first_parameter(sequence + 2, sequence + sequence_len - 1)));
    else
        put_scan(letter_scan(final));
}

void finish_ss3()
{
    unsigned char final = sequence[2];
    if (final == 'M')
        key_queue_push(13);
    else
        put_scan(letter_scan(final));
}

void sequence_done()
{
    sequence_len = 0;
}

// One more byte of a sequence that began with Escape.
void continue_sequence(unsigned char byte)
{
    if (sequence_len == 1) {
        if (byte == '[' || byte == 'O') {
            sequence[sequence_len++] = byte;
            return;
        }
        if (byte == esc) {
            key_queue_push(esc);
            return;
        }
        sequence_done();
        put_scan(alt_scan(byte));
        return;
    }
    if (byte < 0x20 || byte > 0x7E) {
        // Not part of any sequence: the partial one is noise, the byte a key of its own.
        sequence_done();
        keys_feed(byte);
        return;
    }
    if (sequence_len == max_sequence) {
        sequence_done();
        return;
    }
    sequence[sequence_len++] = byte;
    if (sequence[1] == 'O') {
        finish_ss3();
        sequence_done();
        return;
    }
    bool linux_function_key = sequence_len == 3 && byte == '[';
    if (byte >= 0x40 && byte <= 0x7E && !linux_function_key) {
        finish_csi();
        sequence_done();
    }
}

void continue_utf8(unsigned char byte)
{
    utf8_code = (utf8_code << 6) | (byte & 0x3F);
    if (--utf8_missing > 0)
        return;
    int pc_byte = cp437_from_unicode(utf8_code);
    if (pc_byte > 0)
        key_queue_push(static_cast<unsigned char>(pc_byte));
}

void start_utf8(unsigned char byte)
{
    if ((byte & 0xE0) == 0xC0) {
        utf8_code = byte & 0x1F;
        utf8_missing = 1;
    } else if ((byte & 0xF0) == 0xE0) {
        utf8_code = byte & 0x0F;
        utf8_missing = 2;
    } else if ((byte & 0xF8) == 0xF0) {
        utf8_code = byte & 0x07;
        utf8_missing = 3;
    }
}

} // namespace

void keys_reset(bool utf8)
{
    utf8_input = utf8;
    sequence_len = 0;
    utf8_missing = 0;
}

void keys_put_extended(unsigned char scan)
{
    key_queue_push(0);
    key_queue_push(scan);
}

void keys_feed(unsigned char byte)
{
    if (sequence_len > 0) {
        continue_sequence(byte);
        return;
    }
    if (utf8_missing > 0) {
        if ((byte & 0xC0) == 0x80) {
            continue_utf8(byte);
            return;
        }
        utf8_missing = 0;
    }
    if (byte == esc) {
        sequence[0] = esc;
        sequence_len = 1;
    } else if (byte == '\n' || byte == '\r') {
        key_queue_push(13);
    } else if (byte == 127 || byte == '\b') {
        key_queue_push(8);
    } else if (byte == 0) {
        // Ctrl-Space sends NUL; on the PC's queue it would pose as an extended key.
    } else if (byte < 0x80) {
        key_queue_push(byte);
    } else if (utf8_input) {
        start_utf8(byte);
    }
}

bool keys_pending()
{
    return sequence_len > 0 || utf8_missing > 0;
}

void keys_timeout()
{
    if (sequence_len == 1)
        key_queue_push(esc);
    sequence_len = 0;
    utf8_missing = 0;
}
