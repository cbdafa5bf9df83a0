// The checks the angle fuzzer makes on each input, shared with the replay of its seeds.
#pragma once

#include <string>

// Reads `text` as a latitude and as a longitude: each read gives a finite angle, each refusal a
// short printable reason. "" when all hold.
std::string angle_check(const std::string& text);
