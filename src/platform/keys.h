// Turns the bytes a terminal sends into PC key bytes on the key queue: escape
// sequences become extended keys (0 and a scan code), whether they begin with Escape
// or with the C1 control of the same meaning (CSI for "ESC [", as one byte or in
// UTF-8); Escape followed at once by a letter becomes Alt+letter, and UTF-8
// characters become code page 437 bytes. A key the PC has no code for (Ctrl-Up,
// Shift-F5, Ctrl-@, a character outside code page 437, a lone C1 control) becomes the
// unknown key, so that it still rings where any other key would; a sequence that is
// no key at all (a terminal's report, a title string) is read to its end and dropped.
// It needs no terminal: feed it bytes, and tell it when the escape time ran out.
#pragma once

// Forgets any partial sequence; `utf8` says whether the terminal sends UTF-8.
void keys_reset(bool utf8);
void keys_feed(unsigned char byte);
// True while a sequence is incomplete and more bytes may finish it.
bool keys_pending();
// The escape time passed with no byte: a lone Escape is the Escape key, Escape and
// the first byte of a sequence are Alt with that byte, and a longer partial sequence
// is dropped whole.
void keys_timeout();

// PC scan codes of the extended keys.
enum pc_scan : unsigned char {
    scan_alt_k = 37,
    scan_f1 = 59,
    scan_f10 = 68,
    scan_home = 71,
    scan_up = 72,
    scan_pgup = 73,
    scan_left = 75,
    scan_right = 77,
    scan_end = 79,
    scan_down = 80,
    scan_pgdn = 81,
    scan_ins = 82,
    scan_del = 83,
    scan_shift_tab = 15,
    scan_f11 = 133,
    scan_f12 = 134,
    // No PC key has this code, so every menu takes it for a key without a meaning.
    scan_unknown = 255,
};

// Puts an extended key on the key queue.
void keys_put_extended(unsigned char scan);
