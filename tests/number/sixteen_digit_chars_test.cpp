#include "number/sixteen_digit_chars.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>

// Both ways of making sixteen digit characters run here on every machine that has them: the
// blocks, which other machines use, are held to the same texts on x86-64 as well.
namespace emission::sixteen_digit_chars {
namespace {

std::string Expected(std::uint64_t value) {
    char text[32];
    std::snprintf(text, sizeof text, "%016llu", static_cast<unsigned long long>(value));
    return text;
}

// Room for what the ways write past the text: up to 33 bytes from the start.
constexpr int kRoom = 40;

template <typename Chars>
std::string Stored(std::uint64_t value) {
    char out[kRoom];
    Chars(value).Store(out);
    return {out, 16};
}

template <typename Chars>
std::string StoredWithSeparator(std::uint64_t value, int count, char separator) {
    char out[kRoom];
    Chars(value).StoreWithSeparator(out, count, separator);
    return {out, 16};
}

template <typename Chars>
class SixteenDigitChars : public testing::Test {};

#ifdef __SSE2__
using Ways = testing::Types<InBlocks, InVector>;
#else
using Ways = testing::Types<InBlocks>;
#endif
TYPED_TEST_SUITE(SixteenDigitChars, Ways);

// Every lane of every step divides on its own: all 10^4 groups of four digits at each of the four
// places, the other places with random digits, and the largest and smallest values.
TYPED_TEST(SixteenDigitChars, WritesEveryGroupOfFourDigitsAtEveryPlace) {
    std::mt19937_64 random(1604);
    for (int place = 0; place < 4; ++place) {
        std::uint64_t scale = 1;
        for (int i = 0; i < 4 * (3 - place); ++i)
            scale *= 10;
        for (std::uint64_t group = 0; group < 10000; ++group) {
            const std::uint64_t others = random() % 10000000000000000ULL;
            const std::uint64_t value = others - others / scale % 10000 * scale + group * scale;
            ASSERT_EQ(Stored<TypeParam>(value), Expected(value));
        }
    }
    for (const std::uint64_t value : {0ULL, 1ULL, 9999999999999999ULL, 1000000000000000ULL})
        EXPECT_EQ(Stored<TypeParam>(value), Expected(value));
}

// Sixteen digits with every count of zeros at the end, the last nonzero digit anywhere, and zero
// itself: the text with leading zeros, and the count up to the last nonzero digit.
TYPED_TEST(SixteenDigitChars, CountUpToTheLastNonzeroDigit) {
    std::mt19937_64 random(16);
    for (int zeros = 0; zeros <= 16; ++zeros) {
        std::uint64_t headLimit = 10000000000000000ULL;  // 10^(16 - zeros): the places before the zeros
        std::uint64_t scale = 1;
        for (int i = 0; i < zeros; ++i) {
            headLimit /= 10;
            scale *= 10;
        }
        for (int round = 0; round < 200; ++round) {
            const std::uint64_t head = zeros == 16 ? 0 : random() % (headLimit / 10) * 10 + 1 + random() % 9;
            const std::uint64_t value = head * scale;
            ASSERT_EQ(Stored<TypeParam>(value), Expected(value));
            ASSERT_EQ(TypeParam(value).CountUpToLastNonzero(), 16 - zeros) << Expected(value);
        }
    }
}

// The separator after every count of characters, each character in its place before and after
// it, for both separators and for digits that differ at every place.
TYPED_TEST(SixteenDigitChars, PutTheSeparatorAfterEveryCount) {
    std::mt19937_64 random(1515);
    for (int count = 1; count <= 15; ++count) {
        for (const char separator : {'.', ','}) {
            for (int round = 0; round < 50; ++round) {
                const std::uint64_t value = round == 0 ? 1234567890123456ULL : random() % 10000000000000000ULL;
                const std::string digits = Expected(value);
                const std::string expected = digits.substr(0, count) + separator + digits.substr(count, 15 - count);
                ASSERT_EQ(StoredWithSeparator<TypeParam>(value, count, separator), expected) << count;
            }
        }
    }
}

}  // namespace
}  // namespace emission::sixteen_digit_chars
