#include "station/number.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

// Larger exponents change nothing: the number is out of the double's range either way.
constexpr long exponent_cap = 100000;

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

// The blanks strtod skips, without asking the locale.
bool is_space(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

const char* skip_digits(const char* p)
{
    while (is_digit(*p))
        ++p;
    return p;
}

// The place of the first nonzero digit: 1 for units, 2 for tens, 0 for tenths, -1 for
// hundredths; `point` is where the whole digits end.
long leading_place(const char* whole, const char* point, const char* mantissa_end)
{
    long place = point - whole;
    for (const char* d = whole; d < mantissa_end; ++d) {
        if (*d == '.')
            continue;
        if (*d != '0')
            break;
        --place;
    }
    return place;
}

} // namespace

double read_number(const char* text)
{
    const char* p = text;
    while (is_space(*p))
        ++p;
    bool negative = *p == '-';
    if (*p == '+' || *p == '-')
        ++p;
    const char* whole = p;
    p = skip_digits(p);
    const char* point = p;
    bool has_digits = p > whole;
    if (*p == '.') {
        const char* fraction = p + 1;
        p = skip_digits(fraction);
        has_digits = has_digits || p > fraction;
    }
    if (!has_digits)
        return 0.0;
    const char* mantissa_end = p;
    const char* end = p;
    long exponent = 0;
    if (*p == 'e' || *p == 'E') {
        const char* q = p + 1;
        bool negative_exponent = *q == '-';
        if (*q == '+' || *q == '-')
            ++q;
        if (is_digit(*q)) {
            for (end = q; is_digit(*end); ++end)
                exponent = std::min(exponent * 10 + (*end - '0'), exponent_cap);
            if (negative_exponent)
                exponent = -exponent;
        }
    }
    // from_chars reads "." in every locale; it takes a minus sign but no plus.
    const char* number = negative ? whole - 1 : whole;
    double value = 0.0;
    if (std::from_chars(number, end, value).ec == std::errc::result_out_of_range) {
        bool too_large = leading_place(whole, point, mantissa_end) + exponent > 0;
        value = too_large ? HUGE_VAL : 0.0;
        if (negative)
            value = -value;
    }
    if (value == 0.0)
        return 0.0;
    return value;
}
