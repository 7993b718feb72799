#include "number/decimal_digits.h"

#include <array>
#include <bit>

#include "number/exact_decimal.h"
#include "number/pow10_product.h"

namespace emission {

namespace {

using namespace pow10_product;

constexpr std::uint64_t kTen17 = 100000000000000000ULL;
constexpr std::uint64_t kTen18 = 1000000000000000000ULL;

std::optional<std::uint64_t> FitUnsigned64(UInt128 value) {
    if (High64(value) != 0)
        return std::nullopt;
    return Low64(value);
}

// ---------------------------------------------------------------------------------------------
// Powers of ten as 128-bit significands, for scaling by 10^s anywhere in the extended range.

constexpr int BitLength128(UInt128 x) {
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
    UInt128 pow5 = 1;
    for (int b = 0; b < kCoarseStep; ++b) {
        const int shift = 128 - BitLength128(pow5);
        table[b] = {pow5 << shift, b - shift};
        pow5 *= 5;
    }
    return table;
}();

// Unsigned integers of up to 263 words (16832 bits), enough for 2^16768 and 10^4984. The tables
// below are built with them at compile time, so their word loops split and join 128-bit values
// by hand: calls of High64, Low64 and Join128 there would take Clang past its step limit.
struct BigUnsigned {
    static constexpr int kWords = 263;
    std::array<std::uint64_t, kWords> words{};  // least significant first
    int size = 0;

    constexpr void MultiplyBy(std::uint64_t factor) {
        UInt128 carry = 0;
        for (int i = 0; i < size; ++i) {
            const UInt128 product = static_cast<UInt128>(words[i]) * factor + carry;
            words[i] = static_cast<std::uint64_t>(product);
            carry = product >> 64;
        }
        if (carry != 0)
            words[size++] = static_cast<std::uint64_t>(carry);
    }

    constexpr void DivideBy(std::uint64_t divisor) {  // floor
        UInt128 remainder = 0;
        for (int i = size - 1; i >= 0; --i) {
            const UInt128 current = (remainder << 64) | words[i];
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
            return {Join128(Word(1), Word(0)) << -shift, shift};
        const int word = shift / 64;
        const int bit = shift % 64;
        auto bitsFrom = [&](int index) {  // 64 bits starting at bit `bit` of word `index`
            return bit == 0 ? Word(index) : (Word(index) >> bit) | (Word(index + 1) << (64 - bit));
        };
        return {Join128(bitsFrom(word + 1), bitsFrom(word)), shift};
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

}  // namespace

constexpr std::array<Normalized128, kMaxSmallReciprocal + 1> pow10_product::kSmallReciprocalPow10 = [] {
    std::array<Normalized128, kMaxSmallReciprocal + 1> table{};
    // 2^256 / 10^27 still has more than 128 bits (166), so that the top 128 are short by less
    // than one unit. (2^192 / 10^k has fewer from 10^21 on, which left them short by up to 2^26.)
    constexpr int kNumeratorBits = 64 * 4;
    BigUnsigned reciprocal;
    reciprocal.words[4] = 1;
    reciprocal.size = 5;
    for (int k = 1; k <= kMaxSmallReciprocal; ++k) {
        reciprocal.DivideBy(10);  // floor(floor(x / 10^(k-1)) / 10) = floor(x / 10^k)
        Normalized128 top = reciprocal.Top128();
        top.exponent -= kNumeratorBits;
        table[k] = top;
    }
    return table;
}();

namespace {

// 5^a * 2^b for a >= 0 and b >= 0 when it is below 2^64, else 0 (which the checks below refuse).
constexpr std::uint64_t ExactMultiplier(int a, int b) {
    UInt128 value = 1;
    for (int i = 0; i < a; ++i)
        value *= 5;
    if (b < 0 || value >> (64 - b) != 0)
        return 0;
    return static_cast<std::uint64_t>(value << b);
}

// The decimal exponent of 2^e: the largest k with 10^k <= 2^e, for |e| < 64.
constexpr int DecimalExponentOfPowerOfTwo(int e) {
    const UInt128 power2 = static_cast<UInt128>(1) << (e < 0 ? -e : e);
    int k = 0;
    for (UInt128 power10 = 10; power10 <= power2; power10 *= 10)
        ++k;
    if (e >= 0)
        return k;
    // 10^-j <= 2^e exactly when 2^-e <= 10^j.
    UInt128 power10 = 1;
    for (k = 0; power10 < power2; power10 *= 10)
        --k;
    return k;
}

}  // namespace

constexpr std::array<BinadeScale, kLastScaledBinade - kFirstScaledBinade + 1> kBinadeScales = [] {
    std::array<BinadeScale, kLastScaledBinade - kFirstScaledBinade + 1> table{};
    // m * multiplier reaches (10^18 - 1/2) * 2^64, from where the digits round to 10^18.
    constexpr UInt128 kRoundsTo10To18 = (static_cast<UInt128>(kTen18) << 64) - kHalf64;
    for (int e = kFirstScaledBinade; e <= kLastScaledBinade; ++e) {
        BinadeScale& scale = table[e - kFirstScaledBinade];
        scale.exponent = DecimalExponentOfPowerOfTwo(e);
        const std::uint64_t multiplier = ExactMultiplier(17 - scale.exponent, 17 - scale.exponent + e + 1);
        const UInt128 last = (kRoundsTo10To18 - 1) / multiplier;
        const bool reachesNext = High64(last) == 0;
        scale.lastSignificand = reachesNext ? Low64(last) : ~std::uint64_t{0};
        scale.multipliers = {multiplier, reachesNext ? ExactMultiplier(16 - scale.exponent, 16 - scale.exponent + e + 1)
                                                     : multiplier};
    }
    return table;
}();

namespace {

// Every multiplier of the table is exact: a power of five that is an integer, a power of two that
// is no fraction, the product below 2^64. The exponents (one more past the last significand) lie
// within the header's bounds.
constexpr bool BinadeScalesAreExact() {
    for (const BinadeScale& scale : kBinadeScales) {
        const bool reachesNext = scale.lastSignificand != ~std::uint64_t{0};
        if (scale.multipliers[0] == 0 || scale.multipliers[1] == 0 || scale.exponent < kFirstScaledExponent ||
            scale.exponent + (reachesNext ? 1 : 0) > kLastScaledExponent)
            return false;
    }
    return true;
}
static_assert(BinadeScalesAreExact());

// 10^s = (P + f) * 2^q with 2^127 <= P < 2^128 and 0 <= f < 3; f = 0 for 0 <= s < 56. The
// coarse factor is short of the truth by less than one unit and the fine factor is exact, so
// their product, cut to its top 128 bits, is short by less than 1 + 2 units.
struct Pow10Approximation {
    Normalized128 value;
    bool exact;
};

std::optional<Pow10Approximation> ApproximatePow10(int s) {
    if (s < 0 && s >= -kMaxSmallReciprocal)
        return Pow10Approximation{kSmallReciprocalPow10[-s], false};
    const int a = (s >= 0 ? s : s - (kCoarseStep - 1)) / kCoarseStep;  // floor division
    if (a < -kMaxCoarse || a > kMaxCoarse)
        return std::nullopt;
    const Normalized128& fine = kFinePow10[s - kCoarseStep * a];
    if (a == 0)
        return Pow10Approximation{fine, true};
    const Normalized128& coarse = kCoarsePow10[kMaxCoarse + a];

    const std::uint64_t coarseLow = Low64(coarse.significand);
    const std::uint64_t coarseHigh = High64(coarse.significand);
    const std::uint64_t fineLow = Low64(fine.significand);
    const std::uint64_t fineHigh = High64(fine.significand);
    const UInt128 lowLow = static_cast<UInt128>(coarseLow) * fineLow;
    const UInt128 lowHigh = static_cast<UInt128>(coarseLow) * fineHigh;
    const UInt128 highLow = static_cast<UInt128>(coarseHigh) * fineLow;
    const UInt128 highHigh = static_cast<UInt128>(coarseHigh) * fineHigh;
    const UInt128 middle = static_cast<UInt128>(High64(lowLow)) + Low64(lowHigh) + Low64(highLow);
    const UInt128 top = highHigh + High64(lowHigh) + High64(highLow) + High64(middle);  // bits 128..255
    const int exponent = coarse.exponent + fine.exponent + 128;
    if (top >> 127 != 0)
        return Pow10Approximation{{top, exponent}, false};
    return Pow10Approximation{{(top << 1) | (Low64(middle) >> 63), exponent - 1}, false};
}

// The product rounded to an integer after dropping its low `dropped` bits (68 <= dropped < 192),
// to nearest with ties to even, when the error bound decides it; nothing otherwise.
std::optional<UInt128> RoundDroppingBits(const Product192& product, int dropped, bool exact) {
    const int highShift = dropped - 64;  // bits dropped from `high`
    const UInt128 integer = product.high >> highShift;
    const UInt128 fraction = product.high & ((static_cast<UInt128>(1) << highShift) - 1);
    const UInt128 half = static_cast<UInt128>(1) << (highShift - 1);
    const Rounding rounding = RoundingOf(fraction, half, product.low != 0, (integer & 1) != 0, exact);
    if (rounding == Rounding::kOpen)
        return std::nullopt;
    return integer + (rounding == Rounding::kUp ? 1 : 0);
}

// 5^s for 0 <= s <= 27: below 2^63, so a 64-bit significand times it fits 128 bits exactly.
constexpr int kMaxSmallPow5 = 27;
constexpr std::array<std::uint64_t, kMaxSmallPow5 + 1> kSmallPow5 = [] {
    std::array<std::uint64_t, kMaxSmallPow5 + 1> table{};
    table[0] = 1;
    for (int i = 1; i <= kMaxSmallPow5; ++i)
        table[i] = table[i - 1] * 5;
    return table;
}();

// round(m * 2^e2 * 10^s), or nothing when that cannot be decided quickly.
std::optional<std::uint64_t> ScaleRounded(UnpackedExtended v, int s) {
    // From about 1E-10 to 1E18 (the table of the header takes most of it): 10^s = 5^s * 2^s, one
    // exact product and a shift.
    const int droppedExactly = -(v.exponent + s);
    if (s >= 0 && s <= kMaxSmallPow5 && droppedExactly >= 1 && droppedExactly <= 127) {
        const UInt128 product = static_cast<UInt128>(v.significand) * kSmallPow5[s];
        const UInt128 integer = product >> droppedExactly;
        const UInt128 fraction = product << (128 - droppedExactly);  // the dropped bits, from the top
        const UInt128 half = static_cast<UInt128>(1) << 127;
        const bool up = fraction > half || (fraction == half && (integer & 1) != 0);
        return FitUnsigned64(integer + (up ? 1 : 0));
    }
    const auto pow10 = ApproximatePow10(s);
    if (!pow10)
        return std::nullopt;
    const int dropped = -(v.exponent + pow10->value.exponent);
    if (dropped < 68 || dropped >= 192)
        return std::nullopt;
    const auto rounded = RoundDroppingBits(Multiply(v.significand, pow10->value.significand), dropped, pow10->exact);
    return rounded ? FitUnsigned64(*rounded) : std::nullopt;
}

}  // namespace

std::optional<Ext> NearestExtendedFast(std::uint64_t digits, int power10, int power2) {
    const auto pow10 = ApproximatePow10(power10);
    if (digits == 0 || !pow10)
        return std::nullopt;
    const auto rounded = RoundedProduct(digits, pow10->value, pow10->exact);
    if (!rounded)
        return std::nullopt;
    const int exponent = rounded->exponent + power2;
    // Only normal results: a subnormal one would be rounded a second time.
    if (exponent + 63 < 1 - kExponentBias || exponent + 63 > kExponentBias)
        return std::nullopt;
    return Ext::fromBits(PackNormal(false, rounded->significand, exponent));
}

DecimalDigits18 ToDecimalDigits18OtherMagnitude(SoftExtended bits) {
    const UnpackedExtended binary = Unpack(bits);
    // log2 |value| is e2 + 63 + log2(1 + f) with f the significand's fraction; f itself is a
    // lower bound of log2(1 + f) that is never more than 0.09 short. Times log10 2 this gives
    // floor(log10 |value|) or one less; the loop below corrects the rare miss.
    constexpr std::int64_t kLog10Of2Times2To32 = 1292913986;
    const std::int64_t log2Times2To32 = (static_cast<std::int64_t>(binary.exponent + 63) << 32) +
                                        static_cast<std::int64_t>((binary.significand << 1) >> 32);
    int exponent = static_cast<int>(((log2Times2To32 >> 16) * kLog10Of2Times2To32) >> 48);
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
        return {*scaled, exponent, binary.negative};
    }
    return ToDecimalDigits18Exact(Ext::fromBits(bits));
}

}  // namespace emission
