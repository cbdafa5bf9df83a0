#include "platform/keys.h"

#include "platform/cp437.h"
#include "platform/keyboard.h"

namespace {

constexpr unsigned char esc = 27;
// A parameter larger than any key number; bigger ones are held at it rather than overflow.
constexpr int parameter_ceiling = 9999;

// Where the decoder stands in the bytes of one key.
enum class key_state {
    ground,
    escape,         // Escape seen: a lone Escape, Alt+character, or a sequence begins
    csi,            // "ESC [" and its parameters, up to the final byte
    linux_function, // "ESC [ [", the Linux console's F1 to F5
    ss3,            // "ESC O" and an optional modifier digit, up to the final byte
    text_string,    // OSC, DCS, APC, PM or SOS: text up to BEL or ST
    text_escape,    // Escape inside such a string: ST if a backslash follows
};

// Everything the decoder remembers between bytes: the one state of the module.
struct decoder_state {
    key_state state = key_state::ground;
    // Set once a sequence has more than its introducer, so a timeout drops it rather than
    // taking it for Alt and the introducer.
    bool sequence_started = false;
    unsigned char introducer = 0;
    // The sequence began with a C1 control rather than Escape: there is no Alt key to
    // take it for, so a timeout drops it even before it has started.
    bool from_c1 = false;
    // The CSI's first two parameters are all a key needs; an index of 2 means there were more.
    int parameters[2] = {0, 0};
    int parameter_index = 0;
    // A private marker, an intermediate byte or a sub-parameter: no key looks like that.
    bool not_a_key = false;

    bool utf8_input = false;
    // The UTF-8 character being read: at the ground, or inside a control string.
    char32_t utf8_code = 0;
    int utf8_missing = 0;
    // Escape came just before this character above ASCII (UTF-8 or a C1 control).
    bool after_escape = false;
};

decoder_state decoder;

// PC scan codes of Alt with the letters a to z.
constexpr unsigned char alt_letter_scan[26] = {
    30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50, 49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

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
    return scan_unknown;
}

// The key of "ESC [ n ~", the sequences of vt220-style terminals; -1 for no key at all.
int tilde_scan(int n)
{
    switch (n) {
    case 1:
    case 7: return scan_home;
    case 2: return scan_ins;
    case 3: return scan_del;
    case 4:
    case 8: return scan_end;
    case 5: return scan_pgup;
    case 6: return scan_pgdn;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15: return scan_f1 + (n - 11);
    case 17:
    case 18:
    case 19:
    case 20:
    case 21: return scan_f1 + 5 + (n - 17);
    case 23: return scan_f11;
    case 24: return scan_f12;
    // F13 to F20, which the PC keyboard does not have.
    case 25:
    case 26:
    case 28:
    case 29:
    case 31:
    case 32:
    case 33:
    case 34: return scan_unknown;
    default: return -1;
    }
}

// The key of a final letter after "ESC [" or "ESC O"; -1 for no key at all.
int letter_scan(unsigned char final)
{
    switch (final) {
    case 'A': return scan_up;
    case 'B': return scan_down;
    case 'C': return scan_right;
    case 'D': return scan_left;
    case 'H': return scan_home;
    case 'F': return scan_end;
    case 'P':
    case 'Q':
    case 'R':
    case 'S': return scan_f1 + (final - 'P');
    case 'Z': return scan_shift_tab;
    case 'E':
    case 'G': return scan_unknown; // the keypad's middle key
    default: return -1;
    }
}

// The keypad in application mode, "ESC O" and a letter: the PC's keys at those places.
int keypad_scan(unsigned char final)
{
    switch (final) {
    case 'w': return scan_home;
    case 'x': return scan_up;
    case 'y': return scan_pgup;
    case 't': return scan_left;
    case 'v': return scan_right;
    case 'q': return scan_end;
    case 'r': return scan_down;
    case 's': return scan_pgdn;
    case 'p': return scan_ins;
    case 'n': return scan_del;
    default: return scan_unknown;
    }
}

// A key given with a modifier (xterm's "ESC [ 1 ; m A"): Shift, Ctrl and Alt with the
// arrows and function keys have no code the program knows, so they are an unknown key.
void put_key(int scan, int modifier)
{
    keys_put_extended(static_cast<unsigned char>(modifier > 1 ? scan_unknown : scan));
}

void back_to_ground()
{
    decoder.state = key_state::ground;
    decoder.sequence_started = false;
    decoder.utf8_missing = 0;
}

void start_csi()
{
    decoder.state = key_state::csi;
    decoder.parameters[0] = decoder.parameters[1] = 0;
    decoder.parameter_index = 0;
    decoder.not_a_key = false;
}

void finish_csi(unsigned char final)
{
    back_to_ground();
    // Keys carry at most a number and a modifier, and a letter key's number is 1.
    if (decoder.not_a_key || decoder.parameter_index > 1 || (final != '~' && decoder.parameters[0] > 1))
        return;
    int scan = final == '~' ? tilde_scan(decoder.parameters[0]) : letter_scan(final);
    // Sequences that are no key (a terminal's report, a mouse event) are dropped.
    if (scan >= 0)
        put_key(scan, decoder.parameters[1]);
}

void continue_csi(unsigned char byte)
{
    bool first_byte = !decoder.sequence_started;
    decoder.sequence_started = true;
    if (byte >= '0' && byte <= '9') {
        if (decoder.parameter_index < 2) {
            int& p = decoder.parameters[decoder.parameter_index];
            p = p >= parameter_ceiling ? parameter_ceiling : p * 10 + (byte - '0');
        }
    } else if (byte == ';') {
        if (decoder.parameter_index < 2)
            ++decoder.parameter_index;
    } else if (byte == '[' && first_byte) {
        decoder.state = key_state::linux_function;
    } else if (byte >= 0x40 && byte <= 0x7E) {
        finish_csi(byte);
    } else {
        decoder.not_a_key = true;
    }
}

void continue_ss3(unsigned char byte)
{
    decoder.sequence_started = true;
    if (byte >= '0' && byte <= '9') {
        decoder.parameters[1] = byte - '0';
        return;
    }
    back_to_ground();
    if (byte == 'M') {
        key_queue_push(13);
        return;
    }
    int scan = letter_scan(byte);
    put_key(scan >= 0 ? scan : keypad_scan(byte), decoder.parameters[1]);
}

// Takes the first byte of a UTF-8 character; false for a byte that begins none.
bool begin_utf8(unsigned char byte)
{
    decoder.utf8_missing = 0;
    if ((byte & 0xE0) == 0xC0) {
        decoder.utf8_code = byte & 0x1F;
        decoder.utf8_missing = 1;
    } else if ((byte & 0xF0) == 0xE0) {
        decoder.utf8_code = byte & 0x0F;
        decoder.utf8_missing = 2;
    } else if ((byte & 0xF8) == 0xF0) {
        decoder.utf8_code = byte & 0x07;
        decoder.utf8_missing = 3;
    }
    return decoder.utf8_missing > 0;
}

// Whether `byte` is, or completes, the C1 string terminator ST. In UTF-8 it is U+009C or a
// bare 0x9C byte, never the 0x9C that continues another character (U+201C ends in one).
bool ends_in_c1_terminator(unsigned char byte)
{
    if (!decoder.utf8_input)
        return byte == 0x9C;
    if ((byte & 0xC0) != 0x80) {
        begin_utf8(byte);
        return false;
    }
    if (decoder.utf8_missing == 0)
        return byte == 0x9C;
    decoder.utf8_code = (decoder.utf8_code << 6) | (byte & 0x3F);
    return --decoder.utf8_missing == 0 && decoder.utf8_code == 0x9C;
}

// A control string (OSC, DCS, APC, PM, SOS) is read to its end and dropped whole,
// however long, keeping nothing of it.
void continue_text_string(unsigned char byte)
{
    decoder.sequence_started = true;
    if (byte == 7 || ends_in_c1_terminator(byte)) {
        back_to_ground();
    } else if (byte == esc) {
        decoder.utf8_missing = 0;
        decoder.state = key_state::text_escape;
    }
}

bool starts_text_string(unsigned char byte)
{
    return byte == ']' || byte == 'P' || byte == '_' || byte == '^' || byte == 'X';
}

// The byte after a lone Escape.
void continue_escape(unsigned char byte)
{
    if (byte == esc) {
        key_queue_push(esc);
        return;
    }
    decoder.introducer = byte;
    decoder.sequence_started = false;
    decoder.from_c1 = false;
    if (byte == '[') {
        start_csi();
    } else if (byte == 'O') {
        decoder.state = key_state::ss3;
        decoder.parameters[1] = 0;
    } else if (starts_text_string(byte)) {
        decoder.state = key_state::text_string;
    } else if (byte >= 0x80) {
        back_to_ground();
        decoder.after_escape = true;
        keys_feed(byte);
    } else {
        back_to_ground();
        keys_put_extended(static_cast<unsigned char>(alt_scan(byte)));
    }
}

// One more byte of a sequence that began with Escape.
void continue_sequence(unsigned char byte)
{
    if (decoder.state == key_state::escape) {
        continue_escape(byte);
        return;
    }
    if (decoder.state == key_state::text_string) {
        continue_text_string(byte);
        return;
    }
    if (decoder.state == key_state::text_escape) {
        back_to_ground();
        // Any other byte than the backslash of ST ends the string and begins anew.
        if (byte != '\\') {
            decoder.state = key_state::escape;
            continue_escape(byte);
        }
        return;
    }
    if (byte < 0x20 || byte > 0x7E) {
        // Not part of any key sequence: the partial one is noise, the byte a key of its own.
        back_to_ground();
        keys_feed(byte);
        return;
    }
    if (decoder.state == key_state::linux_function) {
        back_to_ground();
        if (byte >= 'A' && byte <= 'E')
            keys_put_extended(static_cast<unsigned char>(scan_f1 + (byte - 'A')));
        return;
    }
    if (decoder.state == key_state::ss3)
        continue_ss3(byte);
    else
        continue_csi(byte);
}

// The C1 controls CSI, SS3, DCS, SOS, OSC, PM and APC begin the same sequences as
// their 7-bit forms (ESC [, ESC O, ESC P, ...), whether sent as one byte or as UTF-8;
// false for any other code, which begins nothing.
bool start_c1_sequence(char32_t code)
{
    switch (code) {
    case 0x9B: start_csi(); break;
    case 0x8F:
        decoder.state = key_state::ss3;
        decoder.parameters[1] = 0;
        break;
    case 0x90:
    case 0x98:
    case 0x9D:
    case 0x9E:
    case 0x9F: decoder.state = key_state::text_string; break;
    default: return false;
    }
    // An Escape just before it was a key of its own, as it is before "ESC [".
    if (decoder.after_escape)
        key_queue_push(esc);
    decoder.after_escape = false;
    decoder.from_c1 = true;
    decoder.sequence_started = false;
    return true;
}

void continue_utf8(unsigned char byte)
{
    decoder.utf8_code = (decoder.utf8_code << 6) | (byte & 0x3F);
    if (--decoder.utf8_missing > 0 || start_c1_sequence(decoder.utf8_code))
        return;
    int pc_byte = cp437_from_unicode(decoder.utf8_code);
    if (decoder.after_escape || pc_byte < 0)
        keys_put_extended(scan_unknown);
    else
        key_queue_push(static_cast<unsigned char>(pc_byte));
    decoder.after_escape = false;
}

// A byte that begins no character is dropped, unless a terminal sent a C1 control
// as one byte in spite of UTF-8.
void start_utf8(unsigned char byte)
{
    if (!begin_utf8(byte) && !start_c1_sequence(byte))
        decoder.after_escape = false;
}

} // namespace

void keys_reset(bool utf8)
{
    decoder.utf8_input = utf8;
    back_to_ground();
    decoder.utf8_missing = 0;
    decoder.after_escape = false;
}

// Both bytes or neither: a lone 0 would take the next key typed for its scan code.
void keys_put_extended(unsigned char scan)
{
    if (key_queue_room() < 2)
        return;
    key_queue_push(0);
    key_queue_push(scan);
}

void keys_feed(unsigned char byte)
{
    if (decoder.state != key_state::ground) {
        continue_sequence(byte);
        return;
    }
    if (decoder.utf8_missing > 0) {
        if ((byte & 0xC0) == 0x80) {
            continue_utf8(byte);
            return;
        }
        decoder.utf8_missing = 0;
        decoder.after_escape = false;
    }
    if (byte == esc) {
        decoder.state = key_state::escape;
    } else if (byte == '\n' || byte == '\r') {
        key_queue_push(13);
    } else if (byte == 127 || byte == '\b') {
        key_queue_push(8);
    } else if (byte == 0) {
        // Ctrl-@ sends NUL; on the PC's queue it would pose as the start of an extended key.
        keys_put_extended(scan_unknown);
    } else if (byte < 0x80) {
        key_queue_push(byte);
    } else if (decoder.utf8_input) {
        start_utf8(byte);
    } else if (!start_c1_sequence(byte)) {
        // A character of some other code page: the program cannot tell which.
        decoder.after_escape = false;
        keys_put_extended(scan_unknown);
    }
}

bool keys_pending()
{
    return decoder.state != key_state::ground || decoder.utf8_missing > 0;
}

void keys_timeout()
{
    if (decoder.state == key_state::escape)
        key_queue_push(esc);
    else if (decoder.state != key_state::ground && !decoder.sequence_started && !decoder.from_c1)
        keys_put_extended(static_cast<unsigned char>(alt_scan(decoder.introducer)));
    back_to_ground();
    decoder.utf8_missing = 0;
    decoder.after_escape = false;
}
