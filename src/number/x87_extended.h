#pragma once

#include <cstring>
#include <limits>

#include "number/extended_layout.h"

// The bits of an x87 long double as a SoftExtended and back; only where long double is the x87
// format. Lets the hardware and the software path be compared operand for operand.
static_assert(std::numeric_limits<long double>::digits == 64 &&
                  std::numeric_limits<long double>::max_exponent == 16384,
              "long double must be the x87 extended format");

namespace emission {

inline SoftExtended X87Bits(long double value) {
    SoftExtended bits;
    const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
    std::memcpy(&bits.significand, bytes, sizeof bits.significand);
    std::memcpy(&bits.signExponent, bytes + kSignExponentOffset, sizeof bits.signExponent);
    return bits;
}

inline long double X87FromBits(SoftExtended bits) {
    long double value = 0.0L;
    auto* bytes = reinterpret_cast<unsigned char*>(&value);
    std::memcpy(bytes, &bits.significand, sizeof bits.significand);
    std::memcpy(bytes + kSignExponentOffset, &bits.signExponent, sizeof bits.signExponent);
    return value;
}

}  // namespace emission
