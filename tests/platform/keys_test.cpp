/*
 * Checks the decoder that turns a terminal's bytes into PC key bytes: one byte for a character, or
 * a 0 and a scan code for an extended key. Tables of input and expected output go through one
 * helper that resets the decoder, feeds it byte by byte, lets the escape time run out if asked and
 * empties the queue. The timing and queue tests make the same calls by hand to look at the state
 * between bytes. Decoder and queue outlive a single test, so each run starts with scripted_start
 * and keys_reset.
 */
#include "platform/keyboard.h"
#include "platform/keys.h"
#include "platform/scripted.h"
#include "support/case_name.h"

#include <gtest/gtest.h>

namespace {

// Feeds the terminal's bytes, then lets the escape time run out if asked, and
// returns the PC key bytes that reached the queue.
std::string decode(const std::string& bytes, bool then_timeout = true, bool utf8 = true)
{
    scripted_start("");
    keys_reset(utf8);
    // The bytes go through unsigned char because those from 0x80 up would be negative where char
    // is signed.
    for (char b : bytes)
        keys_feed(static_cast<unsigned char>(b));
    // This has to come before the queue is read: a lone Escape is held back until the escape time
    // ends and would be missing from the result.
    if (then_timeout)
        keys_timeout();
    std::string pc;
    while (!key_queue_empty())
        pc += static_cast<char>(key_read());
    return pc;
}

std::string ext(int scan)
{
    // The 0 is built by count, since a string made from the literal "\0" would stop at the 0 and
    // be empty.
    return std::string(1, '\0') + static_cast<char>(scan);
}

// Defined ahead of the tables because they copy it while they are initialised, and objects in one
// source file are initialised in the order they are written.
const std::string unknown = ext(scan_unknown);

struct key_case {
    const char* name;
    // Both fields are std::string rather than char pointers because they can hold 0 bytes, as in
    // each extended key.
    std::string terminal_bytes;
    std::string pc_bytes;
};

// Several inputs are the beginning of a longer one and only the timeout tells them apart: ESC O D
// is the Left arrow, while ESC O followed by silence is Alt-O, scan code 24. A modifier parameter
// above 1 turns a known key into the unknown key instead of the plain one, so ESC [1;5A does not
// act as Up. The Alt-1 literal is split because a hex escape takes every hex digit after it, and
// "\x1b1" would be one character.
const key_case key_cases[] = {
    {"printable ASCII is itself", "aZ7~ ", "aZ7~ "},
    {"CR and LF are Enter", "\r\n", "\r\r"},
    {"DEL and BS are Backspace", "\x7f\b", "\b\b"},
    {"Tab is itself", "\t", "\t"},
    {"a lone Escape after the escape time", "\x1b", "\x1b"},
    {"two Escapes are two keys", "\x1b\x1b", "\x1b\x1b"},
    {"Alt-K", "\x1bk", ext(37)},
    {"Alt with a capital letter", "\x1bQ", ext(16)},
    {"Alt-1",
        "\x1b"
        "1",
        ext(120)},
    {"arrows in CSI form", "\x1b[A\x1b[B\x1b[D\x1b[C", ext(72) + ext(80) + ext(75) + ext(77)},
    {"arrows in SS3 form", "\x1bOA\x1bOD", ext(72) + ext(75)},
    {"Home and End, xterm", "\x1b[H\x1b[F", ext(71) + ext(79)},
    {"Home and End, SS3", "\x1bOH\x1bOF", ext(71) + ext(79)},
    {"Home and End, vt220", "\x1b[1~\x1b[4~", ext(71) + ext(79)},
    {"Home and End, rxvt", "\x1b[7~\x1b[8~", ext(71) + ext(79)},
    {"PgUp PgDn Ins Del", "\x1b[5~\x1b[6~\x1b[2~\x1b[3~", ext(73) + ext(81) + ext(82) + ext(83)},
    {"F1 and F10", "\x1bOP\x1b[21~", ext(59) + ext(68)},
    {"F5 vt220", "\x1b[15~", ext(63)},
    {"Linux console F1", "\x1b[[A", ext(59)},
    {"Ctrl-Left", "\x1b[1;5D", unknown},
    {"Ctrl-Up", "\x1b[1;5A", unknown},
    {"Shift-Up", "\x1b[1;2A", unknown},
    {"Alt-Up", "\x1b[1;3A", unknown},
    {"Shift-F1 in CSI form", "\x1b[1;2P", unknown},
    {"Shift-F5", "\x1b[15;2~", unknown},
    {"Ctrl-Delete", "\x1b[3;5~", unknown},
    {"Ctrl-Up in SS3 form", "\x1bO5A", unknown},
    {"F13, which the PC has not", "\x1b[25~", unknown},
    {"a modifier of 1 is no modifier", "\x1b[1;1A", ext(72)},
    {"keypad Up in application mode", "\x1bOx", ext(72)},
    {"keypad middle key", "\x1bOu\x1b[E", unknown + unknown},
    {"keypad Enter", "\x1bOM", "\r"},
    {"unknown CSI is swallowed whole", "\x1b[99~x", "x"},
    {"unknown CSI with letters is swallowed", "\x1b[200;1;2qab", "ab"},
    {"Alt with punctuation is the unknown key", "\x1b,", unknown},
    {"Alt-O when the escape time runs out", "\x1bO", ext(24)},
    {"Alt-[ when the escape time runs out", "\x1b[", unknown},
    {"Alt with a character outside ASCII", "\x1b\xc3\xa9x", unknown + "x"},
    {"an unfinished sequence is dropped at the timeout", "\x1b[1", ""},
    {"a control byte breaks a partial sequence", "\x1b[1\r", "\r"},
    {"Ctrl-@ sends NUL, the unknown key", std::string("a\0b", 3), "a" + unknown + "b"},
    {"UTF-8 with a code page 437 glyph", "\xc3\xa9\xe2\x96\x92", "\x82\xb1"},
    {"a character outside code page 437 is the unknown key", "\xe2\x82\xac!", unknown + "!"},
    {"a broken UTF-8 sequence is dropped", "\xc3z", "z"},
};

class KeyDecoding : public testing::TestWithParam<key_case> { };

TEST_P(KeyDecoding, TerminalBytesBecomePcKeys)
{
    EXPECT_EQ(decode(GetParam().terminal_bytes), GetParam().pc_bytes);
}

INSTANTIATE_TEST_SUITE_P(Cases, KeyDecoding, testing::ValuesIn(key_cases), case_name());

// Builds ESC [1;2;...;20~, more parameters than a key uses. A decoder that kept just the first
// would see ESC [1~, which is Home, so the sequence must be dropped and not cut short.
std::string long_csi()
{
    std::string csi = "\x1b[1";
    for (int n = 2; n <= 20; ++n)
        csi += ";" + std::to_string(n);
    return csi + "~";
}

// Sequences that are no key, of any length, are read to their end and dropped whole:
// none of their bytes may be typed into an entry.
const key_case sequence_cases[] = {
    {"a CSI with twenty parameters", long_csi() + "x", "x"},
    {"a CSI of a thousand digits", "\x1b[" + std::string(1000, '7') + "Ax", "x"},
    {"a private CSI, a terminal's report", "\x1b[?1;2cx", "x"},
    {"a CSI with an intermediate byte", "\x1b[2 qx", "x"},
    {"an OSC title ended by BEL", "\x1b]0;evil title\ax", "x"},
    {"an OSC ended by ST", "\x1b]2;title\x1b\\x", "x"},
    {"a long OSC", "\x1b]0;" + std::string(5000, 'z') + "\ax", "x"},
    {"a DCS", "\x1bP1$r0m\x1b\\x", "x"},
    {"an APC", "\x1b_Gi=1;OK\x1b\\x", "x"},
    {"a PM", "\x1b^private\x1b\\x", "x"},
    {"an Escape inside a string ends it and begins a key", "\x1b]0;t\x1b[Ax", ext(72) + "x"},
    {"Alt-P when the escape time runs out", "\x1bP", ext(25)},
};

class SequenceDecoding : public testing::TestWithParam<key_case> { };

TEST_P(SequenceDecoding, NoByteOfASequenceBecomesAKey)
{
    // The x after most sequences shows that the decoder is back to plain input: losing it would
    // mean too much was swallowed, and anything before it that the sequence leaked.
    EXPECT_EQ(decode(GetParam().terminal_bytes), GetParam().pc_bytes);
}

INSTANTIATE_TEST_SUITE_P(Cases, SequenceDecoding, testing::ValuesIn(sequence_cases), case_name());

// The C1 controls that introduce a sequence are consumed as their 7-bit forms are, as
// one byte outside UTF-8 and as a character in it; no parameter may reach an entry as text.
struct c1_case {
    const char* name;
    std::string terminal_bytes;
    std::string pc_bytes;
    // Selects how the input is read: the same control is one byte outside UTF-8 and normally two
    // bytes inside it.
    bool utf8;
};

// Kept as separate strings because in a literal such as "\x9bA" the A would be read as a further
// digit of the hex escape.
const std::string csi = "\x9b", ss3 = "\x8f", dcs = "\x90", sos = "\x98", st = "\x9c", osc = "\x9d",
                  pm = "\x9e", apc = "\x9f", nel = "\x85";

// A C1 control as UTF-8 sends it: U+0080 to U+009F are two bytes, 0xC2 and the control.
std::string in_utf8(const std::string& c1)
{
    return "\xc2" + c1;
}

// An 8-bit introducer differs from its ESC form when the escape time runs out: ESC [ could have
// been Alt-[ and gives the unknown key, but a lone 0x9B involves no Escape and gives nothing. For
// the same reason an Escape in front of 0x9B is delivered as a key, and the arrow follows it.
const c1_case c1_cases[] = {
    {"8-bit CSI arrow", csi + "A", ext(72), false},
    {"8-bit CSI with parameters, a report", csi + "31m" + csi + "1;2cx", "x", false},
    {"8-bit CSI tilde key", csi + "5~", ext(73), false},
    {"8-bit SS3 F1", ss3 + "P", ext(59), false},
    {"8-bit OSC ended by 8-bit ST", osc + "0;AA" + st + "x", "x", false},
    {"8-bit OSC ended by BEL", osc + "0;AA\ax", "x", false},
    {"8-bit DCS ended by ESC backslash", dcs + "qqq\x1b\\x", "x", false},
    {"8-bit SOS, PM and APC", sos + "a" + st + pm + "b" + st + apc + "c" + st + "x", "x", false},
    {"8-bit CSI cut off by the escape time is dropped", csi + "31", "", false},
    {"a lone 8-bit CSI at the escape time is no Alt key", csi, "", false},
    {"Escape before an 8-bit CSI is a key of its own", "\x1b" + csi + "A", "\x1b" + ext(72), false},
    {"a lone 8-bit ST is the unknown key", st + "x", unknown + "x", false},
    {"U+009B CSI arrow", in_utf8(csi) + "A", ext(72), true},
    {"U+009B CSI with parameters", in_utf8(csi) + "31m" + in_utf8(csi) + "31mx", "x", true},
    {"U+009D OSC ended by U+009C", in_utf8(osc) + "0;AA" + in_utf8(st) + "x", "x", true},
    {"U+0090 DCS ended by ESC backslash", in_utf8(dcs) + "qqq\x1b\\x", "x", true},
    {"U+008F SS3 F1", in_utf8(ss3) + "P", ext(59), true},
    // U+015C and U+201C each end in the byte 0x9C, which is no terminator inside them.
    {"a UTF-8 title whose characters hold the byte of ST", in_utf8(osc) + "0;\xc5\x9c\xe2\x80\x9c!\ax", "x",
        true},
    {"a bare 0x9B in UTF-8 input is an 8-bit CSI", csi + "A", ext(72), true},
    {"a bare 0x9C ends a string in UTF-8 input", osc + "0;t" + st + "x", "x", true},
    {"Escape before U+009B is a key of its own", "\x1b" + in_utf8(csi) + "B", "\x1b" + ext(80), true},
    {"a lone U+009C is the unknown key", in_utf8(st) + "x", unknown + "x", true},
    {"U+0085, a C1 control that begins nothing, is the unknown key", in_utf8(nel) + "x", unknown + "x", true},
};

class C1Decoding : public testing::TestWithParam<c1_case> { };

TEST_P(C1Decoding, ASequenceBegunByAC1ControlIsConsumedWhole)
{
    EXPECT_EQ(decode(GetParam().terminal_bytes, true, GetParam().utf8), GetParam().pc_bytes);
}

INSTANTIATE_TEST_SUITE_P(Cases, C1Decoding, testing::ValuesIn(c1_cases), case_name());

TEST(KeyTiming, AStringArrivingInPiecesIsStillOneSequence)
{
    scripted_start("");
    keys_reset(true);
    for (char b : std::string("\x1b]0;a long ti"))
        keys_feed(static_cast<unsigned char>(b));
    // A string without its terminator stays pending between pieces; the BEL in the second piece
    // ends it and nothing may reach the queue.
    EXPECT_TRUE(keys_pending());
    for (char b : std::string("tle\a"))
        keys_feed(static_cast<unsigned char>(b));
    EXPECT_FALSE(keys_pending());
    EXPECT_TRUE(key_queue_empty());
}

TEST(KeyTiming, EscapeWaitsForTheEscapeTimeBeforeItCounts)
{
    scripted_start("");
    keys_reset(true);
    keys_feed(0x1b);
    // The Escape could still begin a sequence, so it is pending and not yet in the queue; the
    // timeout settles it as a key.
    EXPECT_TRUE(keys_pending());
    EXPECT_TRUE(key_queue_empty());
    keys_timeout();
    EXPECT_FALSE(keys_pending());
    EXPECT_EQ(key_read(), 0x1b);
}

TEST(KeyTiming, ASequenceIsCompleteWithoutTheTimeout)
{
    // Passing false leaves the timeout out, so these keys must come from their final byte alone.
    EXPECT_EQ(decode("\x1b[A", false), ext(72));
    EXPECT_EQ(decode("\x1bk", false), ext(37));
}

// A paste can fill the queue. An extended key with room for one byte only must be
// dropped whole: its lone 0 would take the next key typed for its scan code.
TEST(KeyQueue, AnExtendedKeyWithoutRoomForBothBytesIsDroppedWhole)
{
    scripted_start("");
    keys_reset(true);
    // The test relies on the queue holding fewer than 100000 bytes. Only when it is full does the
    // single read below leave room for exactly one byte, where the arrow needs two.
    for (int i = 0; i < 100000; ++i)
        keys_feed('a');
    ASSERT_EQ(key_read(), 'a');
    for (char b : std::string("\x1b[A"))
        keys_feed(static_cast<unsigned char>(b));
    std::string queued;
    while (!key_queue_empty())
        queued += static_cast<char>(key_read());
    EXPECT_EQ(queued.find('\0'), std::string::npos) << "half an extended key at byte " << queued.find('\0');
    // With the queue empty again, an ordinary key must come through as itself and not as the
    // second half of a dropped one.
    keys_feed('b');
    EXPECT_EQ(key_read(), 'b');
}

TEST(KeyLocale, HighBytesOutsideAUtf8LocaleAreUnknownKeys)
{
    // In UTF-8 the byte 0xE9 would open a three-byte character; here it must be a complete key at
    // once, and the x after it must survive.
    EXPECT_EQ(decode("\xe9x", true, false), unknown + "x");
}

} // namespace
