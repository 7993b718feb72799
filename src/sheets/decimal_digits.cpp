#include "sheets/decimal_digits.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <optional>

namespace emission {

namespace {

using u128 = unsigned __int128;

constexpr std::uint64_t kTen17 = 100000000000000000ULL;
constexpr std::uint64_t kTen18 = 1000000000000000000ULL;

// |value| = significand * 2^exponent with the top bit of the significand set.
struct BinaryValue {
    std::uint64_t significand;
    int exponent;
};

BinaryValue Decompose(long double value) {
    int binaryExponent = 0;
    const long double fraction = std::frexp(std::fabs(value), &binaryExponent);  // [0.5, 1)
    return {static_cast<std::uint64_t>(std::ldexp(fraction, 64)), binaryExponent - 64};
}

// ---------------------------------------------------------------------------------------------
// Exact scaling for |s| <= 27: 5^27 < 2^63, so every operand fits 128 bits.

constexpr int kMaxExactPow5 = 27;

constexpr std::array<std::uint64_t, kMaxExactPow5 + 1> kPow5 = [] {
    std::array<std::uint64_t, kMaxExactPow5 + 1> table{};
    table[0] = 1;
    for (int i = 1; i <= kMaxExactPow5; ++i)
        table[i] = table[i - 1] * 5;
    return table;
}();

// numerator / denominator rounded to nearest, ties to even; denominator < 2^127.
u128 DivideRounded(u128 numerator, u128 denominator) {
    const u128 quotient = numerator / denominator;
    const u128 twiceRemainder = (numerator % denominator) * 2;
    if (twiceRemainder > denominator || (twiceRemainder == denominator && (quotient & 1) != 0))
        return quotient + 1;
    return quotient;
}

std::optional<std::uint64_t> FitUnsigned64(u128 value) {
    if (value >> 64 != 0)
        return std::nullopt;
    return static_cast<std::uint64_t>(value);
}

// round(m * 2^e2 * 10^s) for |s| <= 27, exactly. Nothing when the result is at least 2^63 or
// below 1: never an 18-digit scaling, only the sign of a wild exponent estimate.
std::optional<std::uint64_t> ScaleExactly(BinaryValue v, int s) {
    if (s >= 0) {  // times 5^s, and 2^s joins the binary exponent
        const u128 product = static_cast<u128>(v.significand) * kPow5[s];
        const int shift = v.exponent + s;
        if (shift >= 0 || shift < -127)
            return std::nullopt;
        return FitUnsigned64(DivideRounded(product, static_cast<u128>(1) << -shift));
    }
    const int t = -s;  // divided by 10^t = 5^t * 2^t
    const int shift = v.exponent - t;
    if (shift >= 0) {
        if (shift > 63)
            return std::nullopt;
        return FitUnsigned64(DivideRounded(static_cast<u128>(v.significand) << shift, kPow5[t]));
    }
    if (shift < -64)
        return std::nullopt;
    return FitUnsigned64(DivideRounded(v.significand, static_cast<u128>(kPow5[t]) << -shift));
}

// ---------------------------------------------------------------------------------------------
// Scaling for |s| > 27 with a 128-bit under-approximation of 10^s. The result is taken only when
// the error bound cannot move it across a rounding boundary; exact ties cannot occur there.

// A positive number significand * 2^exponent with 2^127 <= significand < 2^128.
struct Normalized128 {
    u128 significand;
    int exponent;
};

constexpr int BitLength128(u128 x) {
    int length = 0;
    while (x != 0) {
        x >>= 1;
        ++length;
    }
    return length;
}

// 10^s = 10^(kCoarseStep * a) * 10^b with 0 <= b < kCoarseStep.
constexpr int kCoarseStep = 56;  // 5^55 < 2^128: every 10^b is exact
constexpr int kMaxCoarse = 89;   // 10^(56 * 89) lies beyond the extended range either way

// 10^b exactly.
constexpr std::array<Normalized128, kCoarseStep> kFinePow10 = [] {
    std::array<Normalized128, kCoarseStep> table{};
    u128 pow5 = 1;
    for (int b = 0; b < kCoarseStep; ++b) {
        const int shift = 128 - BitLength128(pow5);
        table[b] = {pow5 << shift, b - shift};
        pow5 *= 5;
    }
    return table;
}();

// Unsigned integers of up to 263 words (16832 bits), enough for 2^16768 and 10^4984.
struct BigUnsigned {
    static constexpr int kWords = 263;
    std::array<std::uint64_t, kWords> words{};  // least significant first
    int size = 0;

    constexpr void MultiplyBy(std::uint64_t factor) {
        u128 carry = 0;
        for (int i = 0; i < size; ++i) {
            const u128 product = static_cast<u128>(words[i]) * factor + carry;
            words[i] = static_cast<std::uint64_t>(product);
            carry = product >> 64;
        }
        if (carry != 0)
            words[size++] = static_cast<std::uint64_t>(carry);
    }

    constexpr void DivideBy(std::uint64_t divisor) {  // floor
        u128 remainder = 0;
        for (int i = size - 1; i >= 0; --i) {
            const u128 current = (remainder << 64) | words[i];
            words[i] = static_cast<std::uint64_t>(current / divisor);
            remainder = current % divisor;
        }
        while (size > 0 && words[size - 1] == 0)
            --size;
    }

    constexpr int BitLength() const {
        return 64 * (size - 1) + BitLength128(words[size - 1]);
    }

    // The top 128 bits, truncated: value = (significand + f) * 2^exponent with 0 <= f < 1.
    constexpr Normalized128 Top128() const {
        const int shift = BitLength() - 128;
        if (shift <= 0)
            return {((static_cast<u128>(Word(1)) << 64) | Word(0)) << -shift, shift};
        const int word = shift / 64;
        const int bit = shift % 64;
        auto bitsFrom = [&](int index) {  // 64 bits starting at bit `bit` of word `index`
            return bit == 0 ? Word(index) : (Word(index) >> bit) | (Word(index + 1) << (64 - bit));
        };
        return {(static_cast<u128>(bitsFrom(word + 1)) << 64) | bitsFrom(word), shift};
    }

    constexpr std::uint64_t Word(int index) const { return index < size ? words[index] : 0; }
};

// 10^56 = 10^19 * 10^19 * 10^18, each factor below 2^64.
constexpr std::array<std::uint64_t, 3> kCoarseFactors = {10000000000000000000ULL,
                                                         10000000000000000000ULL, kTen18};

// 10^(kCoarseStep * a) for |a| <= kMaxCoarse, truncated to 128 bits: for a >= 0 from the exact
// integer, for a < 0 from floor(2^16768 / 10^(56 |a|)), which has at least 128 bits.
constexpr std::array<Normalized128, 2 * kMaxCoarse + 1> kCoarsePow10 = [] {
    std::array<Normalized128, 2 * kMaxCoarse + 1> table{};
    BigUnsigned power;
    power.words[0] = 1;
    power.size = 1;
    for (int a = 0; a <= kMaxCoarse; ++a) {
        table[kMaxCoarse + a] = power.Top128();
        for (std::uint64_t factor : kCoarseFactors)
            power.MultiplyBy(factor);
    }
    constexpr int kNumeratorBits = 64 * (BigUnsigned::kWords - 1);
    BigUnsigned reciprocal;
    reciprocal.words[BigUnsigned::kWords - 1] = 1;
    reciprocal.size = BigUnsigned::kWords;
    for (int a = 1; a <= kMaxCoarse; ++a) {
        for (std::uint64_t factor : kCoarseFactors)
            reciprocal.DivideBy(factor);
        Normalized128 top = reciprocal.Top128();
        top.exponent -= kNumeratorBits;
        table[kMaxCoarse - a] = top;
    }
    return table;
}();

// 10^s = (P + f) * 2^q with 0 <= f < 3 and 2^127 <= P < 2^128. The coarse factor is short of
// the truth by less than one unit and the fine factor is exact, so their product, cut to its top
// 128 bits, is short by less than 1 + 2 units.
std::optional<Normalized128> ApproximatePow10(int s) {
    const int a = (s >= 0 ? s : s - (kCoarseStep - 1)) / kCoarseStep;  // floor division
    if (a < -kMaxCoarse || a > kMaxCoarse)
        return std::nullopt;
    const Normalized128& coarse = kCoarsePow10[kMaxCoarse + a];
    const Normalized128& fine = kFinePow10[s - kCoarseStep * a];

    const auto coarseLow = static_cast<std::uint64_t>(coarse.significand);
    const auto coarseHigh = static_cast<std::uint64_t>(coarse.significand >> 64);
    const auto fineLow = static_cast<std::uint64_t>(fine.significand);
    const auto fineHigh = static_cast<std::uint64_t>(fine.significand >> 64);
    const u128 lowLow = static_cast<u128>(coarseLow) * fineLow;
    const u128 lowHigh = static_cast<u128>(coarseLow) * fineHigh;
    const u128 highLow = static_cast<u128>(coarseHigh) * fineLow;
    const u128 highHigh = static_cast<u128>(coarseHigh) * fineHigh;
    const u128 middle = (lowLow >> 64) + static_cast<std::uint64_t>(lowHigh) +
                        static_cast<std::uint64_t>(highLow);
    const u128 top = highHigh + (lowHigh >> 64) + (highLow >> 64) + (middle >> 64);  // bits 128..255
    const int exponent = coarse.exponent + fine.exponent + 128;
    if (top >> 127 != 0)
        return Normalized128{top, exponent};
    return Normalized128{(top << 1) | (static_cast<std::uint64_t>(middle) >> 63), exponent - 1};
}

std::optional<std::uint64_t> ScaleApproximately(BinaryValue v, int s) {
    const auto pow10 = ApproximatePow10(s);
    if (!pow10)
        return std::nullopt;
    // N = m * P as high * 2^64 + low; the true m * 10^s * 2^-q lies in [N, N + 3m).
    const u128 lowProduct = static_cast<u128>(v.significand) * static_cast<std::uint64_t>(pow10->significand);
    const u128 highProduct = static_cast<u128>(v.significand) * static_cast<std::uint64_t>(pow10->significand >> 64);
    const u128 high = highProduct + (lowProduct >> 64);
    // The scaled value is N / 2^k; measured in units of 2^64 its fraction lies in
    // [fraction of high, that + 4), since the low word and 3m are each below 4 * 2^64 together.
    const int k = -(v.exponent + pow10->exponent);
    const int highShift = k - 64;
    if (highShift < 4 || highShift > 127)
        return std::nullopt;
    const u128 integer = high >> highShift;
    const u128 fraction = high & ((static_cast<u128>(1) << highShift) - 1);
    const u128 half = static_cast<u128>(1) << (highShift - 1);
    if (fraction >= half)
        return FitUnsigned64(integer + 1);
    if (fraction + 4 <= half)
        return FitUnsigned64(integer);
    return std::nullopt;  // too close to the half to decide
}

std::optional<std::uint64_t> ScaleRounded(BinaryValue v, int s) {
    if (s >= -kMaxExactPow5 && s <= kMaxExactPow5)
        return ScaleExactly(v, s);
    return ScaleApproximately(v, s);
}

}  // namespace

DecimalDigits18 ToDecimalDigits18(long double value) {
    const BinaryValue binary = Decompose(value);
    // 2^(e2 + 63) <= |value| < 2^(e2 + 64), so floor(log10 |value|) is near (e2 + 63) log10 2;
    // the loop below corrects the estimate when it is one off.
    constexpr std::int64_t kLog10Of2Times2To32 = 1292913986;
    int exponent = static_cast<int>(((binary.exponent + 63) * kLog10Of2Times2To32) >> 32);
    for (int attempt = 0; attempt < 3; ++attempt) {
        const auto scaled = ScaleRounded(binary, 17 - exponent);
        if (!scaled)
            break;
        if (*scaled >= kTen18) {
            ++exponent;
            continue;
        }
        if (*scaled < kTen17) {
            --exponent;
            continue;
        }
        return {*scaled, exponent, static_cast<bool>(std::signbit(value))};
    }
    return ToDecimalDigits18Reference(value);
}

DecimalDigits18 ToDecimalDigits18Reference(long double value) {
    // "%.17Le" is exact and correctly rounded in the C library: d<point>ddddddddddddddddde[+-]x.
    // The point is whatever the C locale makes of it, so only the digits are read.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.17Le", std::fabs(value));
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
