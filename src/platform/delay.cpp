/*
 * Passes the wait on to whichever backend is in use.
 */
#include "platform/delay.h"

#include "platform/backend.h"

void delay_ms(int ms)
{
    current_backend().delay(ms);
}
