/*
 * Holds typed bytes in a ring that is filled through key_queue_push and emptied by the readers,
 * which turn to the backend only when it is empty.
 */
#include "platform/keyboard.h"

#include "platform/backend.h"
#include "platform/teletype.h"

namespace {

// Far more than anyone types ahead; a key beyond it is dropped, as a full PC buffer did.
constexpr int queue_size = 4096;
unsigned char queue[queue_size];
int queue_head = 0;
int queue_count = 0;

unsigned char queue_pop()
{
    unsigned char byte = queue[queue_head];
    queue_head = (queue_head + 1) % queue_size;
    --queue_count;
    return byte;
}

} // namespace

void key_queue_push(unsigned char byte)
{
    if (queue_count == queue_size)
        return;
    // The free slot follows the last byte, wrapping at the end: head 4094 with 3 bytes held gives
    // slot 1.
    queue[(queue_head + queue_count) % queue_size] = byte;
    ++queue_count;
}

int key_queue_room()
{
    return queue_size - queue_count;
}

void key_queue_clear()
{
    queue_head = 0;
    queue_count = 0;
}

bool key_queue_empty()
{
    return queue_count == 0;
}

bool key_waiting()
{
    if (key_queue_empty())
        current_backend().poll_keys();
    return !key_queue_empty();
}

unsigned char key_read()
{
    // Rechecks after each wait, because queue_pop does not test for an empty queue.
    while (key_queue_empty())
        current_backend().wait_for_key();
    return queue_pop();
}

unsigned char key_read_echo()
{
    unsigned char byte = key_read();
    console_put(byte);
    return byte;
}
