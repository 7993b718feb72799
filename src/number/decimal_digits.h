#pragma once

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

// From the value's bits, which a caller that holds them already passes on: on the x87 path
// reading them goes through memory, so it is done once.
DecimalDigits18 ToDecimalDigits18(SoftExtended bits);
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
