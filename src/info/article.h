#pragma once
namespace viewer {
// The information article: 170 records of 80 characters and a NUL, then the end-of-text record.
extern const char text[171][81];
} // namespace viewer
