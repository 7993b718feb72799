// The software extended format and the x87 unit fed the same operand bits: the first byte picks
// the operation, the next twenty bytes are two operands in the x87 memory layout (made finite
// and canonical). Any difference in the result's bits aborts.
#include <bit>
#include <cinttypes>
#include <compare>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "number/extended_layout.h"
#include "number/soft_extended.h"
#include "number/x87_extended.h"

namespace {

using emission::SoftExtended;

// Eight bytes of significand and two of sign and exponent. sizeof(long double) would not do here,
// as it also counts padding.
constexpr std::size_t kOperandSize = 10;

// A finite value in canonical encoding from any ten bytes.
SoftExtended Operand(const std::uint8_t* bytes) {
    SoftExtended value;
    // Copied with memcpy because an operand can start at any address: the second one begins at
    // data + 11.
    std::memcpy(&value.significand, bytes, sizeof value.significand);
    std::memcpy(&value.signExponent, bytes + emission::kSignExponentOffset, sizeof value.signExponent);
    // An exponent of all ones would mean infinity or NaN. Subtracting one from the whole word
    // clears only its lowest bit, so the sign stays: 0xffff becomes 0xfffe.
    if (emission::BiasedExponent(value) == emission::kBiasedExponentMask)
        --value.signExponent;
    // The format stores the leading bit of the significand explicitly. It must be clear for zero
    // and subnormals and set for every other finite value, or the encoding is not canonical.
    if (emission::BiasedExponent(value) == 0)
        value.significand &= ~emission::kIntegerBit;
    else
        value.significand |= emission::kIntegerBit;
    return value;
}

[[noreturn]] void Fail(const char* operation, SoftExtended a, SoftExtended b, std::uint64_t expected,
                       std::uint64_t actual) {
    std::fprintf(stderr, "%s of %04x:%016" PRIx64 " and %04x:%016" PRIx64 ": x87 %016" PRIx64 ", software %016" PRIx64 "\n",
                 operation, a.signExponent, a.significand, b.signExponent, b.significand, expected, actual);
    std::abort();
}

void ExpectSame(const char* operation, SoftExtended a, SoftExtended b, SoftExtended expected, SoftExtended actual) {
    // Bits are compared rather than values, so +0 and -0 differ and a NaN matches only the same
    // NaN. If both words differ, only the sign and exponent are reported.
    if (expected.signExponent != actual.signExponent)
        Fail(operation, a, b, expected.signExponent, actual.signExponent);
    if (expected.significand != actual.significand)
        Fail(operation, a, b, expected.significand, actual.significand);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace emission;
    // At least 21 bytes are needed; this also covers the eight bytes that the integer and double
    // cases read from data + 1.
    if (size < 1 + 2 * kOperandSize)
        return 0;
    const SoftExtended a = Operand(data + 1);
    const SoftExtended b = Operand(data + 1 + kOperandSize);
    const long double x = X87FromBits(a);
    const long double y = X87FromBits(b);
    switch (data[0] % 8) {
        // Finite operands can still give an infinity by overflow, or a NaN from 0 / 0 in the
        // division, and those bits must agree too.
        case 0: ExpectSame("add", a, b, X87Bits(x + y), SoftAdd(a, b)); break;
        case 1: ExpectSame("subtract", a, b, X87Bits(x - y), SoftSubtract(a, b)); break;
        case 2: ExpectSame("multiply", a, b, X87Bits(x * y), SoftMultiply(a, b)); break;
        case 3: ExpectSame("divide", a, b, X87Bits(x / y), SoftDivide(a, b)); break;
        case 4: {
            // Both operands are finite and therefore ordered, so 0 means equal, as for +0 and -0.
            const int expected = x < y ? -1 : x > y ? 1 : 0;
            const std::partial_ordering order = SoftCompare(a, b);
            const int actual = order < 0 ? -1 : order > 0 ? 1 : 0;
            if (expected != actual)
                Fail("compare", a, b, static_cast<std::uint64_t>(expected), static_cast<std::uint64_t>(actual));
            break;
        }
        case 5: {
            const double expected = static_cast<double>(x);
            const double actual = SoftToDouble(a);
            if (std::memcmp(&expected, &actual, sizeof expected) != 0)
                Fail("to double", a, b, std::bit_cast<std::uint64_t>(expected), std::bit_cast<std::uint64_t>(actual));
            break;
        }
        case 6: {
            // The same eight raw bytes serve as a signed and an unsigned number: all ones are -1
            // and then 2^64 - 1.
            std::int64_t integer;
            std::memcpy(&integer, data + 1, sizeof integer);
            ExpectSame("from int64", a, b, X87Bits(static_cast<long double>(integer)), SoftFromInt64(integer));
            ExpectSame("from uint64", a, b, X87Bits(static_cast<long double>(static_cast<std::uint64_t>(integer))),
                       SoftFromUint64(static_cast<std::uint64_t>(integer)));
            break;
        }
        default: {
            double widened;
            std::memcpy(&widened, data + 1, sizeof widened);
            // NaN fails the first test; an infinity fails the second, since infinity minus itself
            // is NaN.
            if (widened == widened && widened - widened == 0)  // finite
                ExpectSame("from double", a, b, X87Bits(static_cast<long double>(widened)), SoftFromDouble(widened));
            break;
        }
    }
    return 0;
}
