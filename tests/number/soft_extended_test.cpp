// The software extended format at the points where rounding, underflow and overflow decide the
// bits. Runs on every target, also where no x87 unit is there to compare with.
#include <gtest/gtest.h>

#include <bit>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>

#include "number/soft_extended.h"

namespace emission {
namespace {

// Takes the fields in the order Hex prints them, the reverse of the struct's own order. The top
// bit of signExponent is the sign and the rest is the exponent plus 0x3fff; the significand's
// leading 1 is stored explicitly. So X(0x4000, 0xC000000000000000) is 1.5 * 2^1 = 3.
constexpr SoftExtended X(std::uint16_t signExponent, std::uint64_t significand) { return {significand, signExponent}; }

// Results are compared through this text, so a mismatch shows both fields, +0 and -0 stay
// distinct, and a NaN can equal an expected NaN.
std::string Hex(SoftExtended v) {
    char text[32];
    std::snprintf(text, sizeof text, "%04x:%016" PRIx64, v.signExponent, v.significand);
    return text;
}

constexpr SoftExtended kOne = X(0x3fff, 0x8000000000000000);
constexpr SoftExtended kTwo = X(0x4000, 0x8000000000000000);
constexpr SoftExtended kHalf = X(0x3ffe, 0x8000000000000000);
constexpr SoftExtended kThreeQuarters = X(0x3ffe, 0xC000000000000000);
// The highest exponent below 0x7fff with every significand bit set. One unit in its last place is
// 2^16320, so adding 2^16319 is exactly the tie that decides between staying here and infinity.
constexpr SoftExtended kMax = X(0x7ffe, 0xFFFFFFFFFFFFFFFF);
constexpr SoftExtended kInfinity = X(0x7fff, 0x8000000000000000);
// Exponent field 0 has the same scale as field 1, so the lowest significand bit is worth 2^-16445
// and there is nothing between this and zero.
constexpr SoftExtended kSmallestSubnormal = X(0x0000, 1);
// One step below kSmallestNormal: adding the lowest bit carries into the top significand bit, and
// the exponent field must then turn from 0 to 1.
constexpr SoftExtended kLargestSubnormal = X(0x0000, 0x7FFFFFFFFFFFFFFF);
constexpr SoftExtended kSmallestNormal = X(0x0001, 0x8000000000000000);
constexpr SoftExtended kZero = X(0x0000, 0);
constexpr SoftExtended kNegativeZero = X(0x8000, 0);

enum class Operation { kAdd, kSubtract, kMultiply, kDivide };

// The operands are kept in order, a on the left, which matters for subtraction and division; what
// names the case in a failure.
struct BinaryCase {
    const char* what;
    Operation operation;
    SoftExtended a;
    SoftExtended b;
    SoftExtended expected;
};

TEST(SoftExtended, RoundsUnderflowsAndOverflowsAsTheFormatRequires) {
    // Just above 1 the spacing is 2^-63, so 2^-64 is a tie and goes to the even significand. Just
    // below 1 the spacing halves, which makes 1 - 2^-64 exact and moves the tie to 2^-65. The
    // quotients 1/3 and 2/3 end in B because the discarded bits, 1010..., are more than half a
    // unit.
    const BinaryCase cases[] = {
        {"1 + 1", Operation::kAdd, kOne, kOne, kTwo},
        {"1 + 2^-64 ties to even", Operation::kAdd, kOne, X(0x3fbf, 0x8000000000000000), kOne},
        {"(1 + 2^-63) + 2^-64 ties to even, upwards", Operation::kAdd, X(0x3fff, 0x8000000000000001),
         X(0x3fbf, 0x8000000000000000), X(0x3fff, 0x8000000000000002)},
        {"1 + 2^-64 + a little rounds up", Operation::kAdd, kOne, X(0x3fbf, 0x8000000000000001),
         X(0x3fff, 0x8000000000000001)},
        {"1 - 2^-65 rounds back to 1", Operation::kSubtract, kOne, X(0x3fbe, 0x8000000000000000), kOne},
        {"1 - 2^-64 is exact", Operation::kSubtract, kOne, X(0x3fbf, 0x8000000000000000),
         X(0x3ffe, 0xFFFFFFFFFFFFFFFF)},
        {"x - x is +0", Operation::kSubtract, kThreeQuarters, kThreeQuarters, kZero},
        {"-0 + -0 is -0", Operation::kAdd, kNegativeZero, kNegativeZero, kNegativeZero},
        {"-0 + +0 is +0", Operation::kAdd, kNegativeZero, kZero, kZero},
        {"max + max overflows", Operation::kAdd, kMax, kMax, kInfinity},
        {"max + half an ulp rounds to infinity", Operation::kAdd, kMax, X(0x7fbe, 0x8000000000000000), kInfinity},
        {"max + less than half an ulp stays", Operation::kAdd, kMax, X(0x7fbd, 0xFFFFFFFFFFFFFFFF), kMax},
        {"largest + smallest subnormal is the smallest normal", Operation::kAdd, kLargestSubnormal,
         kSmallestSubnormal, kSmallestNormal},
        {"smallest normal - smallest subnormal", Operation::kSubtract, kSmallestNormal, kSmallestSubnormal,
         kLargestSubnormal},
        {"smallest subnormal * 1/2 ties to zero", Operation::kMultiply, kSmallestSubnormal, kHalf, kZero},
        {"smallest subnormal * 3/4 rounds up", Operation::kMultiply, kSmallestSubnormal, kThreeQuarters,
         kSmallestSubnormal},
        {"-smallest subnormal * 1/2 keeps the sign", Operation::kMultiply, SoftNegate(kSmallestSubnormal),
         kHalf, kNegativeZero},
        {"smallest normal * 1/2 is subnormal", Operation::kMultiply, kSmallestNormal, kHalf,
         X(0x0000, 0x4000000000000000)},
        {"max * 2 overflows", Operation::kMultiply, kMax, kTwo, kInfinity},
        {"-max * 2 overflows negative", Operation::kMultiply, SoftNegate(kMax), kTwo, SoftNegate(kInfinity)},
        {"0 * -1 is -0", Operation::kMultiply, kZero, SoftNegate(kOne), kNegativeZero},
        {"1 / 3", Operation::kDivide, kOne, X(0x4000, 0xC000000000000000), X(0x3ffd, 0xAAAAAAAAAAAAAAAB)},
        {"2 / 3", Operation::kDivide, kTwo, X(0x4000, 0xC000000000000000), X(0x3ffe, 0xAAAAAAAAAAAAAAAB)},
        {"1 / 0 is infinity", Operation::kDivide, kOne, kZero, kInfinity},
        {"1 / -0 is -infinity", Operation::kDivide, kOne, kNegativeZero, SoftNegate(kInfinity)},
        {"0 / 0 is the default NaN", Operation::kDivide, kZero, kZero, X(0xffff, 0xC000000000000000)},
        {"0 / -1 is -0", Operation::kDivide, kZero, SoftNegate(kOne), kNegativeZero},
        {"smallest normal / 2^64 is subnormal", Operation::kDivide, kSmallestNormal, X(0x403f, 0x8000000000000000),
         kZero},
        {"max / (1/2) overflows", Operation::kDivide, kMax, kHalf, kInfinity},
    };
    for (const BinaryCase& c : cases) {
        SoftExtended result{};
        switch (c.operation) {
            case Operation::kAdd: result = SoftAdd(c.a, c.b); break;
            case Operation::kSubtract: result = SoftSubtract(c.a, c.b); break;
            case Operation::kMultiply: result = SoftMultiply(c.a, c.b); break;
            case Operation::kDivide: result = SoftDivide(c.a, c.b); break;
        }
        // Comparing by value would accept -0 for +0 and would never accept the NaN case, so the
        // bits are compared as text.
        EXPECT_EQ(Hex(result), Hex(c.expected)) << c.what;
    }
}

TEST(SoftExtended, ComparesByValue) {
    // The two zeros differ in their sign bit but must not be ordered by it.
    EXPECT_EQ(SoftCompare(kZero, kNegativeZero), std::partial_ordering::equivalent);
    EXPECT_EQ(SoftCompare(SoftNegate(kOne), kZero), std::partial_ordering::less);
    EXPECT_EQ(SoftCompare(kSmallestSubnormal, kNegativeZero), std::partial_ordering::greater);
    // Between two negatives the order of the magnitudes is reversed.
    EXPECT_EQ(SoftCompare(SoftNegate(kTwo), SoftNegate(kOne)), std::partial_ordering::less);
    // These neighbours sit on either side of the change of exponent field from 0 to 1.
    EXPECT_EQ(SoftCompare(kLargestSubnormal, kSmallestNormal), std::partial_ordering::less);
    // A NaN has no order even against an ordinary number, so its large exponent field must not
    // make it count as a big value.
    EXPECT_EQ(SoftCompare(X(0xffff, 0xC000000000000000), kOne), std::partial_ordering::unordered);
}

TEST(SoftExtended, ConvertsIntegersExactly) {
    EXPECT_EQ(Hex(SoftFromInt64(0)), Hex(kZero));
    EXPECT_EQ(Hex(SoftFromInt64(-1)), Hex(SoftNegate(kOne)));
    // The magnitude 2^63 does not fit in a signed 64-bit integer. Its exponent field is 0x3fff +
    // 63 = 0x403e, and the sign bit makes that 0xc03e.
    EXPECT_EQ(Hex(SoftFromInt64(std::numeric_limits<std::int64_t>::min())), Hex(X(0xc03e, 0x8000000000000000)));
    // All 64 bits are ones and the significand has exactly 64 places, so nothing may be rounded
    // off.
    EXPECT_EQ(Hex(SoftFromUint64(~std::uint64_t{0})), Hex(X(0x403e, 0xFFFFFFFFFFFFFFFF)));
    EXPECT_EQ(Hex(SoftFromInt64(3)), Hex(X(0x4000, 0xC000000000000000)));
}

TEST(SoftExtended, NarrowsToDoubleWithOneRounding) {
    struct Case {
        const char* what;
        SoftExtended value;
        double expected;
    };
    constexpr double kMaxDouble = std::numeric_limits<double>::max();
    constexpr double kInfinityDouble = std::numeric_limits<double>::infinity();
    // A normal double keeps 53 of the 64 significand bits, so the low 11 are dropped: 0x800 is one
    // unit in the last place and 0x400 is the tie. 0xC00 is one and a half units and goes up to
    // two, the even neighbour. For subnormal results the spacing stays at 2^-1074, so more bits
    // are dropped and the single rounding has to happen at that place.
    const Case cases[] = {
        {"1 + 2^-53 ties to even", X(0x3fff, 0x8000000000000400), 1.0},
        {"1 + 3 * 2^-53 ties to even, upwards", X(0x3fff, 0x8000000000000C00), 1.0 + 0x1p-51},
        {"just over the tie rounds up", X(0x3fff, 0x8000000000000401), 1.0 + 0x1p-52},
        {"largest double", X(0x43fe, 0xFFFFFFFFFFFFF800), kMaxDouble},
        {"just under half an ulp above it", X(0x43fe, 0xFFFFFFFFFFFFFBFF), kMaxDouble},
        {"half an ulp above it overflows", X(0x43fe, 0xFFFFFFFFFFFFFC00), kInfinityDouble},
        {"2^1024 overflows", X(0x43ff, 0x8000000000000000), kInfinityDouble},
        {"-2^1024 overflows negative", X(0xc3ff, 0x8000000000000000), -kInfinityDouble},
        {"2^-1075 ties to zero", X(0x3bcc, 0x8000000000000000), 0.0},
        {"1.5 * 2^-1075 rounds to the smallest subnormal", X(0x3bcc, 0xC000000000000000), 0x1p-1074},
        {"-2^-1076 keeps the sign", X(0xbbcb, 0x8000000000000000), -0.0},
        {"largest subnormal double + half its ulp rounds to the smallest normal",
         X(0x3c00, 0xFFFFFFFFFFFFF800), 0x1p-1022},
        {"extended subnormal", kSmallestSubnormal, 0.0},
        {"negative zero", kNegativeZero, -0.0},
    };
    for (const Case& c : cases) {
        const double narrowed = SoftToDouble(c.value);
        // The bits are compared because == would take 0.0 for -0.0 and miss a lost sign.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(narrowed), std::bit_cast<std::uint64_t>(c.expected))
            << c.what << ": " << narrowed;
    }
}

TEST(SoftExtended, WidensDoublesExactly) {
    // The values include a signed zero, the smallest subnormal and the largest finite double. Each
    // must come back bit for bit after widening and narrowing.
    for (const double value : {1.0, -0.0, 0x1p-1074, 0x1.fffffffffffffp1023, 0.1, -3.5})
        EXPECT_EQ(std::bit_cast<std::uint64_t>(SoftToDouble(SoftFromDouble(value))), std::bit_cast<std::uint64_t>(value))
            << value;
    // A round trip alone could hide errors that cancel out, so this checks the widened bits
    // directly. The smallest subnormal double is a normal number here: its one bit moves to the
    // top and the exponent field is 0x3fff - 1074 = 0x3bcd.
    EXPECT_EQ(Hex(SoftFromDouble(0x1p-1074)), Hex(X(0x3bcd, 0x8000000000000000)));
}

}  // namespace
}  // namespace emission
