// The information viewer: pages through the built-in article until Escape.
#pragma once

// Leaves a cleared screen behind; the caller saves and restores what was there.
int info_txt();
