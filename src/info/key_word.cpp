#include "info/viewer.h"

#include "console/console.h"
#include "platform/delay.h"
#include "platform/keyboard.h"
#include "platform/screen.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace viewer {

namespace {

constexpr int key_word_col = 24;
constexpr int max_key_word = 20;
constexpr unsigned char normal_attr = 7;
constexpr unsigned char reverse_attr = 112;
// Long enough to be seen, short enough not to hold up a run through many lines.
constexpr int highlight_ms = 300;

const char label[] = "Key Word:";
const char continue_prompt[] = "PRESS: Enter or Esc < >";
// The shaded cell between "<" and ">" of the prompt.
constexpr int prompt_cursor = 21;

scrn_char* row_cells(int row)
{
    return (*now().screen_ptr)[row - 1];
}

// Columns 14 on become blanks; the line counter and the shade cell after it stay.
void ask_key_word(char* search_str)
{
    scrn_char* cells = row_cells(cmd_row);
    for (int col = 13; col < screen_cols; ++col)
        cells[col] = {' ', normal_attr};
    for (int k = 0; label[k] != '\0'; ++k)
        cells[13 + k] = {static_cast<unsigned char>(label[k]), reverse_attr};
    screen_goto(key_word_col, cmd_row);
    get_string(search_str, max_key_word);
}

// The key word as a number, in the 16 bits of the PC's int, and no higher than `end`.
int key_word_number(const char* search_str)
{
    int line_no = static_cast<std::int16_t>(std::strtol(search_str, nullptr, 10));
    return line_no < now().end ? line_no : now().end;
}

void upper_case(char* s)
{
    for (; *s != '\0'; ++s)
        if (*s >= 'a' && *s <= 'z')
            *s = static_cast<char>(*s - 'a' + 'A');
}

// Line `i` in capitals, and with its number after it when it is the line asked for by number.
void copy_line(char (&line)[100], int i, int line_no)
{
    const state& view = now();
    long at = view.line_ptr[i];
    int length = 0;
    while (length < screen_cols && at < view.no_bytes && view.buf_ptr[at] != '\0')
        line[length++] = view.buf_ptr[at++];
    line[length] = '\0';
    if (i == line_no)
        std::snprintf(line + length, sizeof line - length, "%04d", line_no);
    upper_case(line);
}

// Shows the page with line f, on the top row while it lies before the last page.
void show_found(int f)
{
    state& view = now();
    int key_row = 1;
    if (f + text_rows <= view.end) {
        view.line_count = f;
    } else {
        view.line_count = view.end - (text_rows - 1);
        key_row = f - view.end + text_rows;
    }
    display_scrn();
    scrn_char* cells = (*view.screen_ptr)[key_row];
    for (int col = 0; col < screen_cols; ++col)
        cells[col].attr = reverse_attr;
    delay_ms(highlight_ms);
    for (int col = 0; col < screen_cols; ++col)
        cells[col].attr = normal_attr;
}

// The prompt starts at column x + 1; its blanks are shade cells of the blanked row.
unsigned char ask_continue(int x)
{
    scrn_char* cells = row_cells(cmd_row);
    for (int k = 0; continue_prompt[k] != '\0'; ++k) {
        if (continue_prompt[k] == ' ')
            cells[x + k].ch = shade;
        else
            cells[x + k] = {static_cast<unsigned char>(continue_prompt[k]), reverse_attr};
    }
    screen_goto(x + 1 + prompt_cursor, cmd_row);
    return key_read();
}

} // namespace

// Pads with NULs, unlike get_kybrd's blanks, so the key word carries no trailing blanks.
void get_string(char* inputs, int limit)
{
    for (int k = read_line(inputs, limit); k <= limit; ++k)
        inputs[k] = '\0';
}

// From the top line down to line `end`, never wrapping; each line found is shown in turn.
void key_word()
{
    char search_str[81];
    char line[100];
    ask_key_word(search_str);
    if (search_str[0] != '\0') {
        int i = now().line_count;
        int x = screen_col() + 2;
        int line_no = key_word_number(search_str);
        upper_case(search_str);
        while (i <= now().end) {
            copy_line(line, i, line_no);
            ++i;
            if (std::strstr(line, search_str) == nullptr)
                continue;
            show_found(i - 1);
            if (ask_continue(x) == escape)
                break;
        }
    }
    command_line();
}

} // namespace viewer
