#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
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

// The bytes of a long double in memory, the padding after the ten bytes of the format zero.
struct X87Bytes {
    std::uint64_t significand;
    std::uint16_t signExponent;
    std::uint16_t padding[(sizeof(long double) - 10) / 2];
};
static_assert(sizeof(X87Bytes) == sizeof(long double) && offsetof(X87Bytes, signExponent) == kSignExponentOffset);

// Constant: tables of values are made at compile time.
constexpr long double X87FromBits(SoftExtended bits) {
    return std::bit_cast<long double>(X87Bytes{bits.significand, bits.signExponent, {}});
}

}  // namespace emission
