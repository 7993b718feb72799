#pragma once

#include <compare>
#include <cstdint>

#include "number/extended_layout.h"

// The 80-bit extended format computed in software, bit for bit as the x87 unit computes it with
// its precision set to 64 bits and rounding to nearest with ties to even: gradual underflow,
// signed zero, an infinity on overflow and on division by zero, the x87 default NaN for 0/0.
// Operands are finite values in canonical encoding (an explicit integer bit exactly when the
// biased exponent is not zero).
namespace emission {

SoftExtended SoftAdd(SoftExtended a, SoftExtended b);
SoftExtended SoftSubtract(SoftExtended a, SoftExtended b);
SoftExtended SoftMultiply(SoftExtended a, SoftExtended b);
SoftExtended SoftDivide(SoftExtended a, SoftExtended b);

// Numeric order of two values: negative and positive zero are equal, a NaN is unordered.
std::partial_ordering SoftCompare(SoftExtended a, SoftExtended b);

// Exact conversions.
SoftExtended SoftFromInt64(std::int64_t value);
SoftExtended SoftFromUint64(std::uint64_t value);
SoftExtended SoftFromDouble(double value);

// The nonzero value (high * 2^64 + low) * 2^exponent, plus a nonzero amount below the last bit
// when `sticky`, rounded once to the format: the exact conversions of decimal text end here.
SoftExtended SoftRound(bool negative, std::uint64_t high, std::uint64_t low, int exponent, bool sticky);

// Rounded to the 64-bit double format (to nearest, ties to even, gradual underflow); an
// infinity when the value lies beyond the double range.
double SoftToDouble(SoftExtended value);

}  // namespace emission
