#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

// The layout of the 80-bit extended format, in one place: a 64-bit significand with an explicit
// integer bit, then the sign bit and a 15-bit exponent biased by 16383 (the x87 unit's memory
// layout), and the 128-bit integers in which significands are multiplied, divided and rounded.
// Everything here is inline: the conversions and the software arithmetic split values on every
// operation.
namespace emission {

using UInt128 = unsigned __int128;

inline constexpr int kExponentBias = 16383;
inline constexpr std::uint16_t kSignBit = 0x8000;
inline constexpr std::uint16_t kBiasedExponentMask = 0x7fff;  // all ones: an infinity or a NaN
inline constexpr int kMaxNormalBiased = 0x7ffe;
inline constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;

// The value's bits in the x87 memory layout: the significand in bytes 0 to 7, the sign and the
// biased exponent in bytes 8 and 9.
inline constexpr std::size_t kSignExponentOffset = 8;
struct SoftExtended {
    std::uint64_t significand = 0;
    std::uint16_t signExponent = 0;

    friend bool operator==(const SoftExtended&, const SoftExtended&) = default;  // same bits
};

constexpr int BiasedExponent(SoftExtended value) { return value.signExponent & kBiasedExponentMask; }
constexpr std::uint16_t SignField(bool negative) { return negative ? kSignBit : 0; }

constexpr SoftExtended SoftNegate(SoftExtended value) {
    return {value.significand, static_cast<std::uint16_t>(value.signExponent ^ kSignBit)};
}
constexpr bool SoftIsNegative(SoftExtended value) { return (value.signExponent & kSignBit) != 0; }
constexpr bool SoftIsZero(SoftExtended value) { return BiasedExponent(value) == 0 && value.significand == 0; }
constexpr bool SoftIsInfinite(SoftExtended value) {
    return BiasedExponent(value) == kBiasedExponentMask && value.significand << 1 == 0;
}
constexpr bool SoftIsNaN(SoftExtended value) {
    return BiasedExponent(value) == kBiasedExponentMask && value.significand << 1 != 0;
}

// |value| = significand * 2^exponent, the exponent being that of the significand's last bit. The
// significand's top bit is set unless the value is zero: a subnormal value comes normalised.
struct UnpackedExtended {
    std::uint64_t significand;
    int exponent;
    bool negative;
};

inline UnpackedExtended Unpack(SoftExtended value) {
    const int biased = BiasedExponent(value);
    const bool negative = SoftIsNegative(value);
    if (biased != 0) [[likely]]
        return {value.significand, biased - kExponentBias - 63, negative};
    if (value.significand == 0)
        return {0, 0, negative};
    // Subnormal: the exponent of the smallest normal value, no integer bit.
    const int shift = std::countl_zero(value.significand);
    return {value.significand << shift, 1 - kExponentBias - 63 - shift, negative};
}

// The bits of the normal value significand * 2^exponent: the significand's top bit set, the
// exponent that of its last bit and within the normal range.
constexpr SoftExtended PackNormal(bool negative, std::uint64_t significand, int exponent) {
    return {significand, static_cast<std::uint16_t>(SignField(negative) | (exponent + 63 + kExponentBias))};
}

constexpr std::uint64_t High64(UInt128 value) { return static_cast<std::uint64_t>(value >> 64); }
constexpr std::uint64_t Low64(UInt128 value) { return static_cast<std::uint64_t>(value); }
constexpr UInt128 Join128(std::uint64_t high, std::uint64_t low) { return (static_cast<UInt128>(high) << 64) | low; }

}  // namespace emission
