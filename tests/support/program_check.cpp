#include "support/program_check.h"

#include "app/main_loop.h"
#include "form/form.h"
#include "platform/backend.h"
#include "platform/keyboard.h"
#include "platform/keys.h"
#include "platform/screen.h"
#include "platform/scripted.h"
#include "support/expected_form.h"
#include "support/save_check.h"
#include "support/screen_dump.h"
#include "support/terminal_keys.h"
#include "support/value_check.h"

namespace {

// The input's bytes that are not typed as themselves.
constexpr unsigned char extended_prefix = 0x00;
constexpr unsigned char escape_key = 0x1b;
constexpr unsigned char ctrl_c = 0x03;
constexpr unsigned char ctrl_z = 0x1a;
constexpr unsigned char first_table_key = 0x80;
constexpr unsigned char raw_run = 0xFC;
constexpr unsigned char fail_next_save = 0xFE;
constexpr unsigned char switch_utf8 = 0xFF;
constexpr int longest_raw_run = 63;

screen_type drawn_form;
// Where a value may be written: a value cell, or column 18 of row 22, where the feet
// of a tall structure at a low frequency run one column past their cell (only while
// they fill all seven columns from column 12, their decimal point in column 16).
bool value_may_be_here[screen_rows][screen_cols];
bool is_value_cell[screen_rows][screen_cols];
std::string broken;
bool calc_screen_seen;

// The fuzzer's bytes, read as a person at a terminal typing keys.
struct typist {
    std::string input;
    std::size_t pos = 0;
    bool utf8 = true;
};
typist keyboard;
console_backend checked_backend;

void draw_reference_form()
{
    scripted_start("");
    screen_clear();
    draw_calc_screen();
    screen_copy_out(drawn_form);
    for (int row = 1; row <= screen_rows; ++row)
        for (int col = 1; col <= screen_cols; ++col) {
            is_value_cell[row - 1][col - 1] = in_runs(value_runs, 14, col, row);
            value_may_be_here[row - 1][col - 1] =
                is_value_cell[row - 1][col - 1] || in_runs(&form::height_ft_value, 1, col, row);
        }
}

void report(const std::string& what)
{
    if (broken.empty())
        broken = what + "\n" + screen_picture();
}

std::string in_hex(const std::string& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char b : bytes) {
        hex += digits[b >> 4];
        hex += digits[b & 15];
        hex += ' ';
    }
    return hex;
}

// Rows 1 to 24 outside the value cells are as drawn.
void check_form()
{
    const form::cell& feet = form::height_ft_value;
    const int feet_past_cell = feet.col + feet.width - 1;
    for (int row = 1; row <= 24; ++row)
        for (int col = 1; col <= 80; ++col) {
            scrn_char shown = video_page_memory(0)[row - 1][col - 1];
            scrn_char drawn = drawn_form[row - 1][col - 1];
            bool feet_overrun = col == feet_past_cell && row == feet.row;
            if (feet_overrun && text_at(feet.col + 4, feet.row, 1) != "." && shown.ch != drawn.ch) {
                report("a stray character is left past the feet cell");
            } else if (value_may_be_here[row - 1][col - 1]) {
                if (is_value_cell[row - 1][col - 1] && shown.attr != 112)
                    report("value cell " + std::to_string(col) + "," + std::to_string(row) +
                        " lost its reverse video");
            } else if (shown.ch != drawn.ch || shown.attr != drawn.attr) {
                report("the form changed at column " + std::to_string(col) + ", row " + std::to_string(row));
            }
        }
}

void check_at_wait()
{
    if (screen_scroll_count() != 0)
        report("the screen scrolled");
    save_check_outcome();
    value_check_data();
    if (row_text(25) == main_menu_row) {
        calc_screen_seen = true;
        check_form();
        value_check_cells();
    }
}

void check_at_delay(int)
{
    save_check_outcome();
}

// Everything the decoder made of the bytes fed so far, left on the queue for the program.
std::string decoded_keys()
{
    std::string keys;
    while (!key_queue_empty())
        keys += static_cast<char>(key_read());
    for (char c : keys)
        key_queue_push(static_cast<unsigned char>(c));
    return keys;
}

// Sends `sent` as a terminal would, the escape time passing after it.
void send(const std::string& sent)
{
    for (char c : sent)
        keys_feed(static_cast<unsigned char>(c));
    if (keys_pending())
        keys_timeout();
}

void send_checked(const std::string& sent, const std::string& decoded)
{
    send(sent);
    std::string got = decoded_keys();
    if (got != decoded)
        report(
            "the terminal's " + in_hex(sent) + "became the keys " + in_hex(got) + "not " + in_hex(decoded));
}

void send_key(const terminal_key& key)
{
    if (key.needs_utf8 && !keyboard.utf8)
        send(key.sent);
    else
        send_checked(key.sent, key.decoded);
}

unsigned char next_byte()
{
    return keyboard.pos < keyboard.input.size() ? static_cast<unsigned char>(keyboard.input[keyboard.pos++])
                                                : 0;
}

// The PC key a plain byte from the terminal must give.
std::string plain_key(unsigned char byte)
{
    if (byte == '\n' || byte == '\r')
        return "\r";
    if (byte == 0x7f || byte == '\b')
        return "\b";
    return std::string(1, static_cast<char>(byte));
}

// Bytes no key sends, as a noisy line or a confused terminal might; the terminal
// backend takes Ctrl-C and Ctrl-Z before the decoder sees them.
void send_raw_run()
{
    int length = next_byte() % (longest_raw_run + 1);
    std::string run;
    for (int i = 0; i < length; ++i) {
        unsigned char byte = next_byte();
        if (byte != ctrl_c && byte != ctrl_z)
            run += static_cast<char>(byte);
    }
    send(run);
}

void type_next()
{
    unsigned char byte = next_byte();
    if (byte == extended_prefix) {
        if (const terminal_key* key = terminal_key_for_scan(next_byte()))
            send_key(*key);
    } else if (byte == escape_key) {
        send_checked("\x1b", "\x1b");
    } else if (byte == ctrl_c || byte == ctrl_z) {
        // The terminal backend ends or suspends the program on these.
    } else if (byte < first_table_key) {
        send_checked(std::string(1, static_cast<char>(byte)), plain_key(byte));
    } else if (byte < raw_run) {
        send_key(terminal_key_at((byte - first_table_key) % terminal_key_count()));
    } else if (byte == fail_next_save) {
        save_check_fail_next(next_byte());
    } else if (byte == switch_utf8) {
        keyboard.utf8 = !keyboard.utf8;
        keys_reset(keyboard.utf8);
    } else {
        send_raw_run();
    }
}

void checked_wait()
{
    check_at_wait();
    while (key_queue_empty() || keys_pending()) {
        if (keyboard.pos == keyboard.input.size())
            throw session_ended{};
        type_next();
    }
}

} // namespace

std::string run_checked(const std::string& input)
{
    static bool reference_drawn = false;
    if (!reference_drawn) {
        draw_reference_form();
        reference_drawn = true;
    }
    broken.clear();
    calc_screen_seen = false;
    keyboard = typist{input};
    scripted_start("");
    keys_reset(keyboard.utf8);
    scripted_files_in_memory();
    scripted_on_delay(check_at_delay);
    save_check_start(report);
    value_check_start(report);
    checked_backend = current_backend();
    checked_backend.wait_for_key = checked_wait;
    use_backend(&checked_backend);
    try {
        kelmovix_main();
    } catch (const session_ended&) {
    }
    if (broken.empty() && !calc_screen_seen)
        report("the main menu was never shown");
    return broken;
}
