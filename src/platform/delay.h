#pragma once

// Lets `ms` milliseconds pass with the screen shown; keys typed meanwhile stay queued.
void delay_ms(int ms);
