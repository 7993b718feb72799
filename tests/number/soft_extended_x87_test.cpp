// The software extended format against the x87 unit, operation by operation: ten million random
// operands of each kind, drawn to hit subnormal results, huge exponents, ties, the edge of
// overflow and exact cancellation, must give the same bits.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "number/extended_layout.h"
#include "number/soft_extended.h"
#include "number/x87_extended.h"
#include "split_mix.h"

namespace emission {
namespace {

#ifndef EMISSION_DIFFERENTIAL_OPERATIONS
#define EMISSION_DIFFERENTIAL_OPERATIONS 10000000
#endif
constexpr long kOperations = EMISSION_DIFFERENTIAL_OPERATIONS;

std::string Hex(SoftExtended v) {
    char text[32];
    std::snprintf(text, sizeof text, "%04x:%016" PRIx64, v.signExponent, v.significand);
    return text;
}

// Random operands in canonical encoding, weighted towards the cases that are hard to round.
class OperandSource {
public:
    explicit OperandSource(std::uint64_t seed) : random_(seed) {}

    std::uint64_t Bits() { return random_.Next(); }
    int Between(int low, int high) {
        const auto range = static_cast<std::uint64_t>(high - low) + 1;
        return low + static_cast<int>((static_cast<UInt128>(Bits()) * range) >> 64);
    }
    bool OneIn(int n) { return Between(1, n) == 1; }

    // A significand with its top bit set: all bits random, few bits (products and quotients that
    // are exact or exactly halfway), or a run of ones (carries through every bit).
    std::uint64_t Significand() {
        switch (Between(0, 3)) {
            case 0: {
                const int length = Between(1, 64);
                const std::uint64_t bits = (Bits() | 1) << (64 - length);
                return bits | (std::uint64_t{1} << 63);
            }
            case 1:
                return ~std::uint64_t{0} << Between(0, 63);
            default:
                return Bits() | (std::uint64_t{1} << 63);
        }
    }

    // An odd number of exactly `length` bits.
    std::uint64_t OddWithBits(int length) {
        return (Bits() >> (64 - length)) | 1 | (std::uint64_t{1} << (length - 1));
    }

    // A biased exponent: near 1, anywhere, near the top, or around the exponent of one.
    int BiasedExponent() {
        switch (Between(0, 3)) {
            case 0: return Between(1, 130);
            case 1: return Between(1, kMaxNormalBiased);
            case 2: return Between(kMaxNormalBiased - 130, kMaxNormalBiased);
            default: return Between(kExponentBias - 70, kExponentBias + 70);
        }
    }

    // A finite value; biased exponents below 1 make it subnormal (or zero).
    SoftExtended Value(int biased, std::uint64_t significand) {
        const std::uint16_t sign = SignField(OneIn(2));
        if (biased >= 1)
            return {significand, static_cast<std::uint16_t>(sign | std::min(biased, kMaxNormalBiased))};
        const int shift = 1 - biased;
        return {shift >= 64 ? 0 : significand >> shift, sign};
    }

    SoftExtended Value() {
        if (OneIn(16))
            return Value(Between(-70, 0), Significand());
        return Value(BiasedExponent(), Significand());
    }

    // A pair for addition and subtraction: exponents close together, the same value (which
    // cancels exactly), a value that differs in its last bits, or unrelated values.
    std::pair<SoftExtended, SoftExtended> SumPair() {
        const SoftExtended a = Value();
        const int biasedA = emission::BiasedExponent(a);
        switch (Between(0, 4)) {
            case 0:
                return {a, OneIn(2) ? a : SoftNegate(a)};
            case 1: {
                SoftExtended b = a;
                b.significand ^= Bits() >> Between(40, 63);
                if (biasedA != 0)
                    b.significand |= std::uint64_t{1} << 63;
                else
                    b.significand &= ~(std::uint64_t{1} << 63);
                return {a, OneIn(2) ? b : SoftNegate(b)};
            }
            case 2:
                return {a, Value(biasedA + Between(-70, 70), Significand())};
            default:
                return {a, Value()};
        }
    }

    // A pair for multiplication and division: exponents whose sum or difference lands at the
    // edge of overflow or in the subnormal range, significands whose exact result has just
    // over 64 bits (ties), or unrelated values.
    std::pair<SoftExtended, SoftExtended> ProductPair(bool division) {
        const int biasedA = BiasedExponent();
        int target;  // biased exponent of the result
        switch (Between(0, 2)) {
            case 0: target = Between(kMaxNormalBiased - 3, kMaxNormalBiased + 3); break;
            case 1: target = Between(-70, 3); break;
            default: target = Between(1, kMaxNormalBiased); break;
        }
        const int biasedB = division ? biasedA - target + kExponentBias : target - biasedA + kExponentBias;
        std::uint64_t significandA = Significand();
        std::uint64_t significandB = Significand();
        if (OneIn(3)) {
            // m + n significant bits give an exact product of m + n bits: 64 to 66 are ties or
            // near ties, and for division a = b * q with q of n bits divides exactly.
            const int m = Between(1, 63);
            const int n = Between(std::max(1, 64 - m), 66 - m);
            const std::uint64_t left = OddWithBits(m);
            const std::uint64_t right = OddWithBits(std::min(n, 64));
            significandA = left << (64 - m);
            significandB = right << (64 - std::min(n, 64));
            if (division && m + n <= 64) {
                const std::uint64_t product = left * right;
                significandA = product << std::countl_zero(product);
                significandB = left << (64 - m);
            }
        }
        SoftExtended a = Value(biasedA, significandA);
        SoftExtended b = Value(std::clamp(biasedB, -70, kMaxNormalBiased), significandB);
        if (OneIn(50))
            (OneIn(2) ? a : b) = Value(0, 0);  // zero of either sign
        return {a, b};
    }

    // A value around the double range: normal, subnormal, beyond it, or halfway between two
    // doubles.
    SoftExtended NarrowingOperand() {
        int biased;
        switch (Between(0, 3)) {
            case 0: biased = kExponentBias + Between(1020, 1026); break;
            case 1: biased = kExponentBias - Between(1018, 1080); break;
            case 2: biased = kExponentBias + Between(-1100, 1100); break;
            default: biased = BiasedExponent(); break;
        }
        std::uint64_t significand = Significand();
        if (OneIn(3))
            significand = (significand & ~std::uint64_t{0x7ff} << Between(0, 50)) | (std::uint64_t{1} << 63);
        if (OneIn(3))
            significand |= std::uint64_t{0x400} << Between(0, 53);
        return Value(biased, significand);
    }

    std::int64_t Integer() {
        const int length = Between(0, 64);
        return length == 0 ? 0 : static_cast<std::int64_t>(Bits() >> (64 - length));
    }

    double Double() {
        double value;
        do {
            value = std::bit_cast<double>(Bits() >> Between(0, 11) << Between(0, 11));
        } while (!std::isfinite(value));
        return value;
    }

private:
    SplitMix64 random_;
};

// Runs `check` kOperations times and reports the first mismatches.
template <typename Check>
void ExpectSameEverywhere(const char* operation, std::uint64_t seed, Check check) {
    OperandSource source(seed);
    long mismatches = 0;
    for (long i = 0; i < kOperations; ++i) {
        const std::string mismatch = check(source);
        if (!mismatch.empty() && ++mismatches <= 5)
            ADD_FAILURE() << operation << ": " << mismatch;
    }
    EXPECT_EQ(mismatches, 0) << operation << " differs in " << mismatches << " of " << kOperations;
}

std::string CompareBinary(SoftExtended a, SoftExtended b, SoftExtended software, long double hardware) {
    const SoftExtended expected = X87Bits(hardware);
    if (software == expected)
        return {};
    return Hex(a) + " with " + Hex(b) + ": x87 " + Hex(expected) + ", software " + Hex(software);
}

TEST(SoftExtendedAgainstX87, Addition) {
    ExpectSameEverywhere("add", 1, [](OperandSource& source) {
        const auto [a, b] = source.SumPair();
        return CompareBinary(a, b, SoftAdd(a, b), X87FromBits(a) + X87FromBits(b));
    });
}

TEST(SoftExtendedAgainstX87, Subtraction) {
    ExpectSameEverywhere("subtract", 2, [](OperandSource& source) {
        const auto [a, b] = source.SumPair();
        return CompareBinary(a, b, SoftSubtract(a, b), X87FromBits(a) - X87FromBits(b));
    });
}

TEST(SoftExtendedAgainstX87, Multiplication) {
    ExpectSameEverywhere("multiply", 3, [](OperandSource& source) {
        const auto [a, b] = source.ProductPair(false);
        return CompareBinary(a, b, SoftMultiply(a, b), X87FromBits(a) * X87FromBits(b));
    });
}

TEST(SoftExtendedAgainstX87, Division) {
    ExpectSameEverywhere("divide", 4, [](OperandSource& source) {
        const auto [a, b] = source.ProductPair(true);
        return CompareBinary(a, b, SoftDivide(a, b), X87FromBits(a) / X87FromBits(b));
    });
}

TEST(SoftExtendedAgainstX87, Comparison) {
    ExpectSameEverywhere("compare", 5, [](OperandSource& source) {
        const auto [a, b] = source.SumPair();
        const long double x = X87FromBits(a);
        const long double y = X87FromBits(b);
        const std::partial_ordering expected = x < y ? std::partial_ordering::less
                                               : x > y ? std::partial_ordering::greater
                                                       : std::partial_ordering::equivalent;
        if (SoftCompare(a, b) == expected)
            return std::string();
        return Hex(a) + " with " + Hex(b) + ": orders differently";
    });
}

TEST(SoftExtendedAgainstX87, ConversionFromIntegers) {
    ExpectSameEverywhere("from integers", 6, [](OperandSource& source) {
        const std::int64_t value = source.Integer();
        const auto unsignedValue = static_cast<std::uint64_t>(value);
        if (SoftFromInt64(value) != X87Bits(static_cast<long double>(value)))
            return "int64 " + std::to_string(value);
        if (SoftFromUint64(unsignedValue) != X87Bits(static_cast<long double>(unsignedValue)))
            return "uint64 " + std::to_string(unsignedValue);
        return std::string();
    });
}

TEST(SoftExtendedAgainstX87, ConversionFromDouble) {
    ExpectSameEverywhere("from double", 7, [](OperandSource& source) {
        const double value = source.Double();
        if (SoftFromDouble(value) == X87Bits(static_cast<long double>(value)))
            return std::string();
        char text[40];
        std::snprintf(text, sizeof text, "%a", value);
        return std::string(text);
    });
}

TEST(SoftExtendedAgainstX87, NarrowingToDouble) {
    ExpectSameEverywhere("to double", 8, [](OperandSource& source) {
        const SoftExtended value = source.NarrowingOperand();
        const double software = SoftToDouble(value);
        const double hardware = static_cast<double>(X87FromBits(value));
        if (std::bit_cast<std::uint64_t>(software) == std::bit_cast<std::uint64_t>(hardware))
            return std::string();
        char text[80];
        std::snprintf(text, sizeof text, ": x87 %a, software %a", hardware, software);
        return Hex(value) + text;
    });
}

}  // namespace
}  // namespace emission
