// Typed text to a number, the same in every locale.
#pragma once

// The longest leading decimal number of `text` after any blanks: an optional sign, digits
// with an optional "." and fraction, and an exponent only where digits follow its "e".
// Text that does not begin so gives 0, and so do "nan", "inf" and hexadecimal; a zero
// is never negative. A number past the double's range is infinite, or 0 when too small.
double read_number(const char* text);
