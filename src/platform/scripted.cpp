#include "platform/scripted.h"

#include "platform/backend.h"
#include "platform/keyboard.h"
#include "platform/keys.h"
#include "platform/posix_file.h"
#include "platform/screen.h"

namespace {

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

void push_keys(const std::string& keys)
{
    for (char c : keys)
        key_queue_push(static_cast<unsigned char>(c));
}

void scripted_bell()
{
    ++bells;
}

void scripted_poll_keys()
{
}

void scripted_wait_for_key()
{
    if (wait_hook)
        wait_hook();
    if (script_pos == script.size())
        throw session_ended{};
    unsigned char byte = static_cast<unsigned char>(script[script_pos++]);
    key_queue_push(byte);
    if (byte == 0 && script_pos < script.size())
        key_queue_push(static_cast<unsigned char>(script[script_pos++]));
}

void scripted_delay(int ms)
{
    delays.push_back(ms);
    if (delay_hook)
        delay_hook(ms);
    push_keys(during_delay);
    during_delay.clear();
}

bool scripted_file_open(const char* name)
{
    bytes_written = 0;
    write_refused = false;
    if (!files_in_memory)
        return posix_file_open(name);
    memory_file.clear();
    return std::string(name).find('/') == std::string::npos;
}

bool scripted_file_write_byte(unsigned char byte)
{
    ++bytes_written;
    if (bytes_written >= fail_first && bytes_written - fail_first < fail_count) {
        write_refused = true;
        return false;
    }
    if (files_in_memory) {
        memory_file += static_cast<char>(byte);
        return true;
    }
    return posix_file_write_byte(byte);
}

bool scripted_file_close()
{
    if (files_in_memory)
        return !close_fails;
    // An injected failure stands for one the host reported, so the target is kept as it was.
    if (write_refused || close_fails) {
        posix_file_abandon();
        return !close_fails;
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
    script = keys;
    script_pos = 0;
    during_delay.clear();
    bells = 0;
    delays.clear();
    wait_hook = nullptr;
    delay_hook = nullptr;
    fail_first = 0;
    fail_count = 0;
    close_fails = false;
    files_in_memory = false;
    memory_file.clear();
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
    during_delay += keys;
}

std::size_t scripted_keys_left()
{
    return script.size() - script_pos;
}

int scripted_bells()
{
    return bells;
}

const std::vector<int>& scripted_delays()
{
    return delays;
}

void scripted_on_wait(void (*hook)())
{
    wait_hook = hook;
}

void scripted_on_delay(void (*hook)(int ms))
{
    delay_hook = hook;
}

void scripted_fail_writes(long first, long count)
{
    fail_first = first;
    fail_count = count;
}

void scripted_fail_close()
{
    close_fails = true;
}

void scripted_files_in_memory()
{
    files_in_memory = true;
}

const std::string& scripted_memory_file()
{
    return memory_file;
}
