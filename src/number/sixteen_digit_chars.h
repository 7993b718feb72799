#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#include "number/digit_blocks.h"
#include "number/extended_layout.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

// The sixteen digit characters of a value below 10^16, leading zeros included, as the output forms
// write them: made without a loop, counted up to the last nonzero digit, and stored whole or with a
// separator put in among them. Two ways with the same results: in two 64-bit blocks (any machine)
// and in one SSE2 vector (x86-64), which takes about a third of the instructions. DigitChars is the
// one this machine uses; tests/number/sixteen_digit_chars_test.cpp holds both to the same texts.
namespace emission::sixteen_digit_chars {

inline constexpr std::uint64_t kTen8 = 100000000;

// Both ways store 16 bytes from `out`; where a separator goes in, that is the first 15 characters
// with the separator after the first `count` (1 to 15) of them.
class InBlocks {
public:
    explicit InBlocks(std::uint64_t value)
        : first_(digit_blocks::EightDigitChars(static_cast<std::uint32_t>(value / kTen8))),
          second_(digit_blocks::EightDigitChars(static_cast<std::uint32_t>(value % kTen8))) {}

    // How many characters come up to the last one that is not '0' (0 when all are). Without a
    // branch: whether a value's last eight digits are zeros follows the data.
    int CountUpToLastNonzero() const {
        const bool inSecond = second_ != digit_blocks::kZeroChars;
        return (inSecond ? 16 : 8) - digit_blocks::ZeroCharsAtTheEnd(inSecond ? second_ : first_);
    }

    void Store(char* out) const {
        digit_blocks::Store(out, first_);
        digit_blocks::Store(out + 8, second_);
    }

    void StoreWithSeparator(char* out, int count, char separator) const {
        Store(out);
        const UInt128 rest = Join128(second_, first_) >> (8 * count);  // the first character in the lowest byte
        digit_blocks::Store(out + count + 1, Low64(rest));
        digit_blocks::Store(out + count + 9, High64(rest));
        out[count] = separator;
    }

private:
    std::uint64_t first_;   // characters 0 to 7, the first in the lowest byte
    std::uint64_t second_;  // characters 8 to 15
};

#ifdef __SSE2__

class InVector {
public:
    // The steps of EightDigitChars on both halves at once, each lane divided by a multiplication
    // that is exact in its range: the halves to four digits each in 32-bit lanes, those to pairs
    // in 16-bit lanes, the pairs to digits in bytes. A lane of n bits that holds x in its low half
    // becomes q + (x - q * d) * 2^(n/2) for the quotient q = x / d, which is
    // x * 2^(n/2) + q * (1 - d * 2^(n/2)) modulo 2^n: one multiplication and one addition.
    explicit InVector(std::uint64_t value) {
        const __m128i halves = _mm_set_epi64x(static_cast<long long>(value % kTen8), static_cast<long long>(value / kTen8));
        const __m128i highQuads = _mm_srli_epi64(_mm_mul_epu32(halves, _mm_set1_epi64x(0xd1b71759)), 45);  // / 10^4
        const __m128i lowQuads = _mm_sub_epi32(halves, _mm_mul_epu32(highQuads, _mm_set1_epi64x(10000)));
        const __m128i quads = _mm_or_si128(highQuads, _mm_slli_epi64(lowQuads, 32));
        // In 16-bit parts, as SSE2 has no 32-bit multiplication: q * 1 low, q * -100 high.
        const __m128i highPairs = _mm_srli_epi16(_mm_mulhi_epu16(quads, _mm_set1_epi16(5243)), 3);  // / 100
        const __m128i pairs = _mm_add_epi16(_mm_slli_epi32(quads, 16),
                                            _mm_mullo_epi16(_mm_or_si128(highPairs, _mm_slli_epi32(highPairs, 16)),
                                                            _mm_set1_epi32(1 - (100 << 16))));
        const __m128i highDigits = _mm_mulhi_epu16(pairs, _mm_set1_epi16(6554));  // / 10
        const __m128i digits = _mm_add_epi16(_mm_slli_epi16(pairs, 8), _mm_mullo_epi16(highDigits, _mm_set1_epi16(1 - (10 << 8))));
        chars_ = _mm_add_epi8(digits, _mm_set1_epi8('0'));
    }

    int CountUpToLastNonzero() const {
        const auto zeros = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(chars_, _mm_set1_epi8('0'))));
        // The bit width of the others' mask without a branch on zero: that of 2x + 1 less one.
        return 31 - std::countl_zero(2 * (~zeros & 0xffffu) + 1);
    }

    void Store(char* out) const { _mm_storeu_si128(reinterpret_cast<__m128i*>(out), chars_); }

    // The characters from `count` on moved up by one byte, the first `count` kept: a mask from a
    // sliding window of ones and zeros picks them, no shift by a count known only at run time.
    void StoreWithSeparator(char* out, int count, char separator) const {
        static constexpr unsigned char kFirstBytes[32] = {0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff,
                                                          0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff};
        const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kFirstBytes + 16 - count));
        const __m128i moved = _mm_slli_si128(chars_, 1);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                         _mm_or_si128(_mm_and_si128(first, chars_), _mm_andnot_si128(first, moved)));
        out[count] = separator;
    }

private:
    __m128i chars_;  // the first character in the lowest byte
};

using DigitChars = InVector;
#else
using DigitChars = InBlocks;
#endif

}  // namespace emission::sixteen_digit_chars
