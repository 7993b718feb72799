#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "number/decimal_digits.h"

// The 18 significant digits of an x87 long double through the C library: "%.17Le" is exact and
// correctly rounded, d<point>ddddddddddddddddde[+-]x. The reference that the number text's own
// conversions are checked and timed against.
namespace emission {

inline DecimalDigits18 ToDecimalDigits18Reference(long double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.17Le", std::fabs(value));
    // The point is whatever the C locale makes of it, so only the digits are read.
    std::uint64_t digits = 0;
    const char* p = buffer;
    for (; *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9')
            digits = digits * 10 + static_cast<std::uint64_t>(*p - '0');
    }
    int exponent = 0;
    const bool negativeExponent = p[1] == '-';
    for (p += 2; *p != '\0'; ++p)
        exponent = exponent * 10 + (*p - '0');
    return {digits, negativeExponent ? -exponent : exponent, static_cast<bool>(std::signbit(value))};
}

}  // namespace emission
