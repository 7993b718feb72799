#include "number/soft_extended.h"

#include <bit>
#include <utility>

namespace emission {

namespace {

constexpr SoftExtended Zero(bool negative) { return {0, SignField(negative)}; }
constexpr SoftExtended Infinity(bool negative) {
    return {kIntegerBit, static_cast<std::uint16_t>(SignField(negative) | kBiasedExponentMask)};
}
constexpr SoftExtended kDefaultNaN{0xC000000000000000ULL, 0xffff};

int CountLeadingZeros(UInt128 value) {
    const std::uint64_t high = High64(value);
    return high != 0 ? std::countl_zero(high) : 64 + std::countl_zero(Low64(value));
}

// dividend / divisor and its remainder, for a quotient below 2^64 (the dividend's high word below
// the divisor). x86-64 divides 128 by 64 bits in one instruction, where the compiler would call
// the library's general 128-bit division.
std::uint64_t DivideBy64(UInt128 dividend, std::uint64_t divisor, std::uint64_t& remainder) {
#if defined(__x86_64__) && defined(__GNUC__)
    std::uint64_t quotient;
    __asm__("divq %[divisor]"
            : "=a"(quotient), "=d"(remainder)
            : "a"(Low64(dividend)), "d"(High64(dividend)),
              [divisor] "rm"(divisor));
    return quotient;
#else
    const auto quotient = static_cast<std::uint64_t>(dividend / divisor);
    remainder = Low64(dividend - static_cast<UInt128>(quotient) * divisor);
    return quotient;
#endif
}

// value >> shift, with every bit shifted out ORed into the lowest bit that stays.
UInt128 ShiftRightJamming(UInt128 value, int shift) {
    if (shift == 0)
        return value;
    if (shift >= 128)
        return value != 0 ? 1 : 0;
    const UInt128 lost = value & ((static_cast<UInt128>(1) << shift) - 1);
    return (value >> shift) | (lost != 0 ? 1 : 0);
}

// The value mantissa * 2^exponent (plus a nonzero amount below the mantissa's last bit when
// `sticky`), with the mantissa's top bit set, rounded once to a subnormal value or zero (an
// exponent too small for a normal result). Out of line: results this small are rare.
[[gnu::noinline]] SoftExtended RoundAndPackBelowNormal(bool negative, int biased, UInt128 mantissa, bool sticky) {
    // Fewer than 64 bits stay, down to the quantum 2^-16445.
    const int shift = 65 - biased;
    std::uint64_t kept = 0;
    bool roundUp = false;
    if (shift <= 128) {
        const UInt128 half = static_cast<UInt128>(1) << (shift - 1);
        const UInt128 rest = mantissa & ((half << 1) - 1);
        kept = shift == 128 ? 0 : static_cast<std::uint64_t>(mantissa >> shift);
        roundUp = rest > half || (rest == half && (sticky || (kept & 1) != 0));
    }
    if (roundUp)
        ++kept;  // reaching the integer bit makes it the smallest normal value
    const std::uint16_t resultBiased = (kept & kIntegerBit) != 0 ? 1 : 0;
    return {kept, static_cast<std::uint16_t>(SignField(negative) | resultBiased)};
}

// The value mantissa * 2^exponent (plus a nonzero amount below the mantissa's last bit when
// `sticky`), with the mantissa's top bit set, rounded once to the extended format.
inline SoftExtended RoundAndPack(bool negative, int exponent, UInt128 mantissa, bool sticky) {
    const int biased = exponent + 127 + kExponentBias;  // of the mantissa's top bit
    if (biased < 1) [[unlikely]]
        return RoundAndPackBelowNormal(negative, biased, mantissa, sticky);
    // 64 bits stay for a normal result.
    std::uint64_t kept = High64(mantissa);
    const std::uint64_t rest = Low64(mantissa);
    constexpr std::uint64_t kHalf = kIntegerBit;
    const bool roundUp = rest > kHalf || (rest == kHalf && (sticky || (kept & 1) != 0));
    int resultBiased = biased;
    if (roundUp && ++kept == 0) {  // carried out of 64 bits
        kept = kIntegerBit;
        ++resultBiased;
    }
    if (resultBiased > kMaxNormalBiased)
        return Infinity(negative);
    return {kept, static_cast<std::uint16_t>(SignField(negative) | resultBiased)};
}

SoftExtended AddMagnitudes(UnpackedExtended a, UnpackedExtended b, bool subtractB) {
    const bool negativeB = b.negative != subtractB;
    if (a.significand == 0 && b.significand == 0)
        return Zero(a.negative && negativeB);  // -0 only from -0 + -0
    if (b.significand == 0)
        return RoundAndPack(a.negative, a.exponent - 64, Join128(a.significand, 0), false);
    if (a.significand == 0)
        return RoundAndPack(negativeB, b.exponent - 64, Join128(b.significand, 0), false);

    bool negative = a.negative;
    bool otherNegative = negativeB;
    if (a.exponent < b.exponent) {
        std::swap(a, b);
        std::swap(negative, otherNegative);
    }
    const bool sameSign = negative == otherNegative;
    // The larger at bits 126..63: one bit of room for a carry, 63 below the result for rounding.
    const UInt128 larger = static_cast<UInt128>(a.significand) << 63;
    const UInt128 smaller = ShiftRightJamming(static_cast<UInt128>(b.significand) << 63, a.exponent - b.exponent);
    UInt128 sum;
    if (sameSign) {
        sum = larger + smaller;
    } else if (smaller > larger) {  // only with equal exponents, so nothing was jammed
        sum = smaller - larger;
        negative = !negative;
    } else {
        sum = larger - smaller;
    }
    if (sum == 0)
        return Zero(false);  // exact cancellation gives +0 when rounding to nearest
    const int shift = CountLeadingZeros(sum);
    return RoundAndPack(negative, a.exponent - 63 - shift, sum << shift, false);
}

}  // namespace

SoftExtended SoftAdd(SoftExtended a, SoftExtended b) { return AddMagnitudes(Unpack(a), Unpack(b), false); }

SoftExtended SoftSubtract(SoftExtended a, SoftExtended b) { return AddMagnitudes(Unpack(a), Unpack(b), true); }

SoftExtended SoftMultiply(SoftExtended a, SoftExtended b) {
    const UnpackedExtended x = Unpack(a);
    const UnpackedExtended y = Unpack(b);
    const bool negative = x.negative != y.negative;
    if (x.significand == 0 || y.significand == 0)
        return Zero(negative);
    const UInt128 product = static_cast<UInt128>(x.significand) * y.significand;  // 127 or 128 bits
    const int shift = CountLeadingZeros(product);
    return RoundAndPack(negative, x.exponent + y.exponent - shift, product << shift, false);
}

SoftExtended SoftDivide(SoftExtended a, SoftExtended b) {
    const UnpackedExtended x = Unpack(a);
    const UnpackedExtended y = Unpack(b);
    const bool negative = x.negative != y.negative;
    if (y.significand == 0)
        return x.significand == 0 ? kDefaultNaN : Infinity(negative);
    if (x.significand == 0)
        return Zero(negative);
    // Long division in two 64-bit steps: a first quotient of exactly 64 bits, then 64 more and
    // whether anything remains.
    const int preShift = x.significand >= y.significand ? 63 : 64;
    const UInt128 dividend = static_cast<UInt128>(x.significand) << preShift;
    std::uint64_t remainder;
    const std::uint64_t high = DivideBy64(dividend, y.significand, remainder);
    const std::uint64_t low = DivideBy64(Join128(remainder, 0), y.significand, remainder);
    const bool sticky = remainder != 0;
    const UInt128 quotient = Join128(high, low);
    return RoundAndPack(negative, x.exponent - y.exponent - preShift - 64, quotient, sticky);
}

std::partial_ordering SoftCompare(SoftExtended a, SoftExtended b) {
    if (SoftIsNaN(a) || SoftIsNaN(b))
        return std::partial_ordering::unordered;
    if (SoftIsZero(a) && SoftIsZero(b))
        return std::partial_ordering::equivalent;
    const bool negativeA = SoftIsNegative(a);
    const bool negativeB = SoftIsNegative(b);
    if (negativeA != negativeB)
        return negativeA ? std::partial_ordering::less : std::partial_ordering::greater;
    // Same sign: canonical encodings order like (exponent, significand) in magnitude.
    const UInt128 magnitudeA = Join128(BiasedExponent(a), a.significand);
    const UInt128 magnitudeB = Join128(BiasedExponent(b), b.significand);
    const std::partial_ordering order = magnitudeA <=> magnitudeB;
    return negativeA ? 0 <=> order : order;
}

SoftExtended SoftRound(bool negative, std::uint64_t high, std::uint64_t low, int exponent, bool sticky) {
    const UInt128 mantissa = Join128(high, low);
    const int shift = CountLeadingZeros(mantissa);
    return RoundAndPack(negative, exponent - shift, mantissa << shift, sticky);
}

SoftExtended SoftFromUint64(std::uint64_t value) {
    if (value == 0)
        return Zero(false);
    const int shift = std::countl_zero(value);
    return PackNormal(false, value << shift, -shift);
}

SoftExtended SoftFromInt64(std::int64_t value) {
    const bool negative = value < 0;
    const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    const SoftExtended result = SoftFromUint64(magnitude);
    return negative ? SoftNegate(result) : result;
}

SoftExtended SoftFromDouble(double value) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const bool negative = (bits >> 63) != 0;
    const int biased = static_cast<int>((bits >> 52) & 0x7ff);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    if (biased == 0x7ff)
        return fraction == 0 ? Infinity(negative) : kDefaultNaN;
    if (biased == 0 && fraction == 0)
        return Zero(negative);
    // |value| = significand * 2^exponent with a 53-bit significand.
    const std::uint64_t significand = biased == 0 ? fraction : fraction | (std::uint64_t{1} << 52);
    const int exponent = (biased == 0 ? 1 : biased) - 1023 - 52;
    const int shift = std::countl_zero(significand);
    return PackNormal(negative, significand << shift, exponent - shift);
}

double SoftToDouble(SoftExtended value) {
    const UnpackedExtended v = Unpack(value);
    const std::uint64_t signBit = v.negative ? std::uint64_t{1} << 63 : 0;
    if (v.significand == 0)
        return std::bit_cast<double>(signBit);
    constexpr std::uint64_t kInfinityBits = 0x7ff0000000000000ULL;
    const int topExponent = v.exponent + 63;  // of the significand's top bit
    if (topExponent > 1023)
        return std::bit_cast<double>(signBit | kInfinityBits);
    // 53 bits stay for a normal result; a subnormal one keeps fewer, down to the quantum 2^-1074.
    const int shift = topExponent >= -1022 ? 11 : -1074 - v.exponent;
    std::uint64_t kept = 0;
    bool roundUp = false;
    if (shift <= 64) {
        const UInt128 half = static_cast<UInt128>(1) << (shift - 1);
        const UInt128 rest = v.significand & ((half << 1) - 1);
        kept = shift == 64 ? 0 : v.significand >> shift;
        roundUp = rest > half || (rest == half && (kept & 1) != 0);
    }
    if (roundUp)
        ++kept;
    // A normal result's biased exponent goes above its implicit bit, so a carry to 2^53 moves it
    // up by one; a subnormal one that reaches 2^52 is the smallest normal value by itself.
    const std::uint64_t bits =
        topExponent >= -1022 ? (static_cast<std::uint64_t>(topExponent + 1022) << 52) + kept : kept;
    if (bits >= kInfinityBits)
        return std::bit_cast<double>(signBit | kInfinityBits);
    return std::bit_cast<double>(signBit | bits);
}

}  // namespace emission
