/*
 * Slips between the program and the scripted backend: copies the backend's table of calls, swaps
 * three file wrappers into the copy and puts it in use. One static record holds all the state: the
 * wrappers fill it during a save and save_check_outcome reads it afterwards. save_check_start has
 * to come first, because the wrappers call through the pointers it stores. An injected failure is
 * armed ahead of time and used up by the next open.
 */
#include "support/save_check.h"

#include "platform/backend.h"
#include "platform/scripted.h"
#include "support/screen_dump.h"

namespace {

enum class failure { none, open, write, close };

// What the save in progress, or the last one, came to.
struct save_watch {
    void (*report)(const std::string&) = nullptr;
    console_backend wrapped{};
    const console_backend* scripted = nullptr;
    failure next_failure = failure::none;
    long failing_byte = 0;
    failure this_save = failure::none;
    bool open = false;
    bool failed = false;
    long bytes = 0;
    std::string screen_text;
    bool outcome_due = false;
};

save_watch watch;

// Rows 1 to 24 as the saved file must hold them.
std::string screen_as_file()
{
    std::string text;
    for (int row = 1; row <= 24; ++row)
        text += row_text(row) + "\r\n";
    return text;
}

bool watched_open(const char* name)
{
    if (watch.open)
        watch.report("a file was opened while another was open");
    watch.this_save = watch.next_failure;
    watch.next_failure = failure::none;
    watch.failed = false;
    watch.bytes = 0;
    // Taken at open, so that whatever is drawn later, a notice for instance, does not change what
    // the file is compared with.
    watch.screen_text = screen_as_file();
    // An injected failure short-circuits, so the scripted backend does not see this open. With no
    // file open there is no close to wait for, and the outcome is due at once.
    if (watch.this_save == failure::open || !watch.scripted->file_open(name)) {
        watch.outcome_due = true;
        watch.failed = true;
        return false;
    }
    watch.open = true;
    return true;
}

bool watched_write(unsigned char byte)
{
    if (!watch.open) {
        watch.report("a byte was written with no file open");
        return false;
    }
    ++watch.bytes;
    // The count already includes this byte, so a failing_byte of 1 refuses the first write.
    if (watch.this_save == failure::write && watch.bytes == watch.failing_byte) {
        watch.failed = true;
        return false;
    }
    return watch.scripted->file_write_byte(byte);
}

bool watched_close()
{
    if (!watch.open) {
        watch.report("a file was closed that was not open");
        return false;
    }
    watch.open = false;
    watch.outcome_due = true;
    // The backend's file is closed even when a failure is to be injected; otherwise it would stay
    // open behind the program's back.
    bool closed = watch.scripted->file_close();
    if (watch.this_save == failure::close || !closed) {
        watch.failed = true;
        return false;
    }
    return true;
}

} // namespace

void save_check_start(void (*report)(const std::string& what))
{
    watch = save_watch{};
    watch.report = report;
    watch.scripted = &current_backend();
    watch.wrapped = *watch.scripted;
    watch.wrapped.file_open = watched_open;
    watch.wrapped.file_write_byte = watched_write;
    watch.wrapped.file_close = watched_close;
    use_backend(&watch.wrapped);
}

void save_check_fail_next(unsigned char how)
{
    switch (how % 4) {
    case 0: watch.next_failure = failure::open; break;
    case 1: watch.next_failure = failure::close; break;
    default:
        // Anywhere among the 1,968 bytes of a save, its first and last included.
        watch.next_failure = failure::write;
        // Quotients 0 to 62 give bytes 1 to 1923 in steps of 31, and 63 gives the last byte, 24
        // rows of 82. A `how` of 10 leaves remainder 2 and quotient 2, so byte 63 fails.
        watch.failing_byte = how / 4 == 63 ? 1968 : how / 4 * 31 + 1;
        break;
    }
}

void save_check_outcome()
{
    if (!watch.outcome_due || watch.open)
        return;
    // Cleared before the checks, so that a save is judged once however many waits follow it.
    watch.outcome_due = false;
    bool notice = row_text(25).find("!!") != std::string::npos;
    if (watch.failed) {
        if (!notice)
            watch.report("a failed save was not reported");
        return;
    }
    if (notice)
        watch.report("a save that succeeded was reported as failed");
    else if (scripted_memory_file() != watch.screen_text)
        watch.report("the saved file is not rows 1 to 24 of the screen:\n" + scripted_memory_file());
}
