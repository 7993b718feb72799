#include "sheets/digit_blocks.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>

namespace emission::digit_blocks {
namespace {

std::uint64_t BlockOf(const std::string& eight) { return Load(eight.data()); }

std::string TextOf(std::uint64_t block) {
    std::string text(8, '?');
    Store(text.data(), block);
    return text;
}

std::string EightDigitText(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%08u", value);
    return text;
}

// Every byte value at every place of a block of digits: only '0'..'9' count as digits, also
// right beside them ('/' and ':'), with the top bit set, and where adding 6 carries out of a byte.
TEST(DigitBlocks, AllDigitsTellsEveryOtherByteAtEveryPlace) {
    for (int place = 0; place < 8; ++place) {
        for (int byte = 0; byte < 256; ++byte) {
            std::string text = "90123458";
            text[static_cast<std::size_t>(place)] = static_cast<char>(byte);
            EXPECT_EQ(AllDigits(BlockOf(text)), byte >= '0' && byte <= '9') << place << ' ' << byte;
        }
    }
    EXPECT_FALSE(AllDigits(BlockOf("\xfa\xfa\xfa\xfa\xfa\xfa\xfa\xfa")));
    EXPECT_FALSE(AllDigits(BlockOf("9999999\xff")));
}

TEST(DigitBlocks, ValueOfEightReadsEveryDigitAtEveryPlace) {
    for (int place = 0; place < 8; ++place) {
        for (char digit = '0'; digit <= '9'; ++digit) {
            std::string text = "00000000";
            text[static_cast<std::size_t>(place)] = digit;
            EXPECT_EQ(ValueOfEight(BlockOf(text)), std::stoull(text)) << text;
        }
    }
    std::mt19937 random(88);
    for (int i = 0; i < 100000; ++i) {
        const std::string text = EightDigitText(random() % 100000000);
        ASSERT_EQ(ValueOfEight(BlockOf(text)), std::stoull(text)) << text;
    }
    EXPECT_EQ(ValueOfEight(BlockOf("99999999")), 99999999u);
}

// Each half of four digits is divided on its own, so all 10^4 values of both halves cover every
// lane of every step.
TEST(DigitBlocks, EightDigitCharsWritesEveryHalfOfFourDigits) {
    for (std::uint32_t half = 0; half < 10000; ++half) {
        for (const std::uint32_t value : {half * 10000 + (9999 - half), half * 10000 + half})
            ASSERT_EQ(TextOf(EightDigitChars(value)), EightDigitText(value));
    }
    std::mt19937 random(808);
    for (int i = 0; i < 100000; ++i) {
        const std::uint32_t value = random() % 100000000;
        ASSERT_EQ(TextOf(EightDigitChars(value)), EightDigitText(value));
    }
}

}  // namespace
}  // namespace emission::digit_blocks
