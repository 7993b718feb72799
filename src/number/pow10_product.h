#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <optional>

#include "number/extended_layout.h"

// A 64-bit integer times a power of ten held as a 128-bit significand, rounded to 64 significant
// bits (to nearest, ties to even) wherever the power's error bound decides the rounding. Inline:
// the division of every short fraction text on the software path comes through here.
namespace emission::pow10_product {

inline constexpr std::uint64_t kHalf64 = 0x8000000000000000ULL;  // 2^63

// A positive number significand * 2^exponent with 2^127 <= significand < 2^128.
struct Normalized128 {
    UInt128 significand;
    int exponent;
};

// 10^-k for 1 <= k <= kMaxSmallReciprocal, truncated to 128 bits (short by less than one unit):
// the divisions of short number texts, in one product instead of two.
inline constexpr int kMaxSmallReciprocal = 27;
extern const std::array<Normalized128, kMaxSmallReciprocal + 1> kSmallReciprocalPow10;

// A 64-bit integer times a 128-bit power of ten: N = high * 2^64 + low. With the power short by
// f < 3 units, the true product lies in [N, N + 3 * integer), below N + 2^66.
struct Product192 {
    UInt128 high;
    std::uint64_t low;
};

inline Product192 Multiply(std::uint64_t integer, UInt128 pow10) {
    const UInt128 lowProduct = static_cast<UInt128>(integer) * Low64(pow10);
    const UInt128 highProduct = static_cast<UInt128>(integer) * High64(pow10);
    return {highProduct + High64(lowProduct), Low64(lowProduct)};
}

// Which way the kept integer of a product rounds (to nearest, ties to even), or that the error
// bound leaves it open.
enum class Rounding { kDown, kUp, kOpen };

// The rounding of a product's kept integer from the dropped part of the high words `fraction`
// against its `half`, both in units of 2^64 of the product.
template <typename Word>
Rounding RoundingOf(Word fraction, Word half, bool lowWordNonzero, bool keptOdd, bool exact) {
    if (exact)
        return fraction > half || (fraction == half && (lowWordNonzero || keptOdd)) ? Rounding::kUp : Rounding::kDown;
    // The true dropped part lies in [fraction, fraction + 4): the low word adds less than one
    // unit, the error less than three. Being above the product, it is past the half when the
    // product is; a true tie lands in the open gap below the half.
    if (fraction >= half)
        return Rounding::kUp;
    return half - fraction > 4 - 1 ? Rounding::kDown : Rounding::kOpen;
}

// A value significand * 2^exponent, the significand's top bit set.
struct Rounded64 {
    std::uint64_t significand;
    int exponent;  // of the last bit
};

// digits * 10^s (digits nonzero) rounded to 64 significant bits, 10^s being `pow10` short by
// less than three units (`exact` when it is 10^s itself): nothing when the bound leaves the
// rounding open. The product has 191 or 192 bits; all in 64-bit words.
inline std::optional<Rounded64> RoundedProduct(std::uint64_t digits, const Normalized128& pow10, bool exact) {
    const int leadingZeros = std::countl_zero(digits);
    const Product192 product = Multiply(digits << leadingZeros, pow10.significand);
    const bool full = product.high >> 127 != 0;
    const std::uint64_t highLow = Low64(product.high);
    auto significand = static_cast<std::uint64_t>(product.high >> (full ? 64 : 63));
    const std::uint64_t fraction = full ? highLow : highLow & (kHalf64 - 1);
    const Rounding rounding =
        RoundingOf(fraction, full ? kHalf64 : kHalf64 >> 1, product.low != 0, (significand & 1) != 0, exact);
    if (rounding == Rounding::kOpen)
        return std::nullopt;
    int exponent = (full ? 128 : 127) + pow10.exponent - leadingZeros;
    if (rounding == Rounding::kUp && ++significand == 0) {  // rounded up to 2^64
        significand = kHalf64;
        ++exponent;
    }
    return Rounded64{significand, exponent};
}

}  // namespace emission::pow10_product
