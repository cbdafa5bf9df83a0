#include "info/viewer.h"

#include "console/console.h"

// Pads with NULs, unlike get_kybrd's blanks, so the key word carries no trailing blanks.
void get_string(char* inputs, int limit)
{
    for (int k = read_line(inputs, limit); k <= limit; ++k)
        inputs[k] = '\0';
}
