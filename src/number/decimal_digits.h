#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "number/extended.h"
#include "number/extended_layout.h"
#include "number/pow10_product.h"

// Exact conversions between extended values and decimal digits, fast through 128-bit powers of
// ten wherever their error bound decides the rounding.
namespace emission {

// A nonzero finite value brought to exactly 18 significant decimal digits, rounded to nearest
// (ties to even): |value| ~ digits * 10^(exponent - 17), with 10^17 <= digits < 10^18.
struct DecimalDigits18 {
    std::uint64_t digits;
    int exponent;  // decimal exponent of the first digit
    bool negative;
};

// The usual magnitudes in one exact product: for each binade [2^E, 2^(E+1)) from 2^-26 (about
// 1.5E-8) to 2^59 (about 5.8E17), the integer 10^(17 - k) * 2^(E + 1), k the decimal exponent of
// the binade's smallest value. A significand times it is the value times 10^(17 - k) times 2^64:
// the high word is the integer part of the 18 digits and the low word the fraction, exactly. Where
// the binade's largest values round up to 10^18 there, they take 10^(16 - k) * 2^(E + 1) instead.
struct BinadeScale {
    std::uint64_t lastSignificand;  // the largest significand whose digits stay below 10^18 with the first
    // 10^(17 - exponent) * 2^(E + 1), and 10^(16 - exponent) * 2^(E + 1) for the significands above
    std::array<std::uint64_t, 2> multipliers;
    int exponent;  // k
};
inline constexpr int kFirstScaledBinade = -26;
inline constexpr int kLastScaledBinade = 58;
// The decimal exponents of the 18 digits the table gives, from 2^-26 to just below 2^59.
inline constexpr int kFirstScaledExponent = -8;
inline constexpr int kLastScaledExponent = 17;
extern const std::array<BinadeScale, kLastScaledBinade - kFirstScaledBinade + 1> kBinadeScales;

// The 18 digits of a value of the usual magnitudes, inline; nothing for any other value.
inline std::optional<DecimalDigits18> ToDecimalDigits18OfUsualMagnitude(SoftExtended bits) {
    const auto binade = static_cast<unsigned>(BiasedExponent(bits) - (kExponentBias + kFirstScaledBinade));
    if (binade >= kBinadeScales.size())  // also zero and subnormal values
        return std::nullopt;
    const BinadeScale& scale = kBinadeScales[binade];
    const int past = bits.significand > scale.lastSignificand ? 1 : 0;
    const UInt128 product = static_cast<UInt128>(bits.significand) * scale.multipliers[past];
    const std::uint64_t integer = High64(product);
    const bool up = Low64(product) > pow10_product::kHalf64 - (integer & 1);  // to nearest, ties to even
    return DecimalDigits18{integer + (up ? 1 : 0), scale.exponent + past, SoftIsNegative(bits)};
}

// Any other nonzero finite value, through 128-bit powers of ten or big integers.
DecimalDigits18 ToDecimalDigits18OtherMagnitude(SoftExtended bits);

// From the value's bits, which a caller that holds them already passes on: on the x87 path
// reading them goes through memory, so it is done once.
inline DecimalDigits18 ToDecimalDigits18(SoftExtended bits) {
    if (const auto usual = ToDecimalDigits18OfUsualMagnitude(bits)) [[likely]]
        return *usual;
    return ToDecimalDigits18OtherMagnitude(bits);
}
inline DecimalDigits18 ToDecimalDigits18(Ext value) { return ToDecimalDigits18(value.bits()); }

// The extended value nearest to digits * 10^power10 * 2^power2 (ties to even) when that is a
// normal value decided by the error bound; nothing otherwise, and the caller converts exactly
// instead.
std::optional<Ext> NearestExtendedFast(std::uint64_t digits, int power10, int power2 = 0);

// The extended value nearest to integer / 10^k for a nonzero integer and 1 <= k <= 27, always a
// normal value (from 2^-90 to 2^64): NearestExtendedFast's answer for those, inline for the
// division of short fraction texts. Nothing where the error bound leaves the rounding open.
inline std::optional<Ext> NearestQuotientByPow10Fast(std::uint64_t integer, int k) {
    const auto rounded = pow10_product::RoundedProduct(integer, pow10_product::kSmallReciprocalPow10[k], false);
    if (!rounded)
        return std::nullopt;
    return Ext::fromBits(PackNormal(false, rounded->significand, rounded->exponent));
}

}  // namespace emission
