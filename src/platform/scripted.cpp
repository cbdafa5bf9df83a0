/*
 * Plays a key script through a backend function table and keeps its settings and records in one
 * static object. scripted_start installs the table and replaces that object whole, so hooks,
 * failures and memory files must be set up after it. Waits and delays feed the key queue; file
 * calls go to memory or on to the posix_file functions, with the asked-for failures put in
 * between.
 */
#include "platform/scripted.h"

#include "platform/backend.h"
#include "platform/keyboard.h"
#include "platform/keys.h"
#include "platform/posix_file.h"
#include "platform/screen.h"

namespace {

// Everything the scripted backend holds between calls: the one state of the module.
struct scripted_state {
    std::string script;
    std::size_t script_pos = 0;
    std::string during_delay;
    int bells = 0;
    std::vector<int> delays;
    void (*wait_hook)() = nullptr;
    void (*delay_hook)(int) = nullptr;
    long fail_first = 0;
    long fail_count = 0;
    bool close_fails = false;
    long bytes_written = 0;
    bool write_refused = false;
    bool files_in_memory = false;
    std::string memory_file;
};

scripted_state scripted;

void push_keys(const std::string& keys)
{
    for (char c : keys)
        key_queue_push(static_cast<unsigned char>(c));
}

void scripted_bell()
{
    ++scripted.bells;
}

// Polling adds nothing: keys reach the queue only by a wait, a delay or typing ahead.
void scripted_poll_keys()
{
}

void scripted_wait_for_key()
{
    // The hook runs before the check for the script's end, so it also sees the wait that ends the
    // session.
    if (scripted.wait_hook)
        scripted.wait_hook();
    if (scripted.script_pos == scripted.script.size())
        throw session_ended{};
    unsigned char byte = static_cast<unsigned char>(scripted.script[scripted.script_pos++]);
    key_queue_push(byte);
    // A 0 byte starts an extended key, so its second byte goes in during the same wait. A 0 that
    // ends the script is pushed alone.
    if (byte == 0 && scripted.script_pos < scripted.script.size())
        key_queue_push(static_cast<unsigned char>(scripted.script[scripted.script_pos++]));
}

void scripted_delay(int ms)
{
    scripted.delays.push_back(ms);
    if (scripted.delay_hook)
        scripted.delay_hook(ms);
    // These keys follow the hook, so keys it adds for the delay still arrive in this one; clearing
    // them keeps them out of the next.
    push_keys(scripted.during_delay);
    scripted.during_delay.clear();
}

bool scripted_file_open(const char* name)
{
    // Counting restarts at each open, so the failing range applies to every file anew.
    scripted.bytes_written = 0;
    scripted.write_refused = false;
    if (!scripted.files_in_memory)
        return posix_file_open(name);
    scripted.memory_file.clear();
    return std::string(name).find('/') == std::string::npos;
}

bool scripted_file_write_byte(unsigned char byte)
{
    ++scripted.bytes_written;
    long past_first = scripted.bytes_written - scripted.fail_first;
    // With first 3 and count 2, bytes 3 and 4 give 0 and 1 and fail, while byte 5 gives 2 and
    // passes. Refused bytes are counted too; a count of 0 fails none.
    if (past_first >= 0 && past_first < scripted.fail_count) {
        scripted.write_refused = true;
        return false;
    }
    if (scripted.files_in_memory) {
        scripted.memory_file += static_cast<char>(byte);
        return true;
    }
    return posix_file_write_byte(byte);
}

bool scripted_file_close()
{
    if (scripted.files_in_memory)
        return !scripted.close_fails;
    // An injected failure stands for one the host reported, so the target is kept as it was.
    if (scripted.write_refused || scripted.close_fails) {
        posix_file_abandon();
        // A refused write alone still closes with true, as posix_file_close does after a failed
        // write.
        return !scripted.close_fails;
    }
    return posix_file_close();
}

const console_backend scripted_backend = {
    .bell = scripted_bell,
    .poll_keys = scripted_poll_keys,
    .wait_for_key = scripted_wait_for_key,
    .delay = scripted_delay,
    .file_open = scripted_file_open,
    .file_write_byte = scripted_file_write_byte,
    .file_close = scripted_file_close,
};

} // namespace

void scripted_start(const std::string& keys)
{
    use_backend(&scripted_backend);
    scripted = scripted_state{};
    scripted.script = keys;
    key_queue_clear();
    keys_reset(false);
    screen_reset();
}

void scripted_type_ahead(const std::string& keys)
{
    push_keys(keys);
}

void scripted_keys_during_delay(const std::string& keys)
{
    scripted.during_delay += keys;
}

std::size_t scripted_keys_left()
{
    return scripted.script.size() - scripted.script_pos;
}

int scripted_bells()
{
    return scripted.bells;
}

const std::vector<int>& scripted_delays()
{
    return scripted.delays;
}

void scripted_on_wait(void (*hook)())
{
    scripted.wait_hook = hook;
}

void scripted_on_delay(void (*hook)(int ms))
{
    scripted.delay_hook = hook;
}

void scripted_fail_writes(long first, long count)
{
    scripted.fail_first = first;
    scripted.fail_count = count;
}

void scripted_fail_close()
{
    scripted.close_fails = true;
}

void scripted_files_in_memory()
{
    scripted.files_in_memory = true;
}

const std::string& scripted_memory_file()
{
    return scripted.memory_file;
}
