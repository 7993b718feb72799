#pragma once

#include <cstdint>

namespace emission {

// A nonzero finite value brought to exactly 18 significant decimal digits, rounded to nearest
// (ties to even): |value| ~ digits * 10^(exponent - 17), with 10^17 <= digits < 10^18.
struct DecimalDigits18 {
    std::uint64_t digits;
    int exponent;  // decimal exponent of the first digit
    bool negative;
};

DecimalDigits18 ToDecimalDigits18(long double value);

// The same through the C library's exact conversion; the reference for the fast path above.
DecimalDigits18 ToDecimalDigits18Reference(long double value);

}  // namespace emission
