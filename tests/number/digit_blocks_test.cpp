#include "number/digit_blocks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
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
// right beside them ('/' and ':'), with the top bit set, and where adding to a byte carries out.
TEST(DigitBlocks, LeadingDigitCountTellsEveryOtherByteAtEveryPlace) {
    for (int place = 0; place < 8; ++place) {
        for (int byte = 0; byte < 256; ++byte) {
            std::string text = "90123458";
            text[static_cast<std::size_t>(place)] = static_cast<char>(byte);
            EXPECT_EQ(LeadingDigitCount(BlockOf(text)), byte >= '0' && byte <= '9' ? 8 : place) << place << ' ' << byte;
        }
    }
    EXPECT_EQ(LeadingDigitCount(BlockOf("\xfa\xfa\xfa\xfa\xfa\xfa\xfa\xfa")), 0);
    EXPECT_EQ(LeadingDigitCount(BlockOf("9999999\xff")), 7);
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

int PlainLeadingDigitCount(const std::string& text) {
    int count = 0;
    while (count < static_cast<int>(text.size()) && text[count] >= '0' && text[count] <= '9')
        ++count;
    return count;
}

// The leading digits of a block before every kind of neighbour: characters around the digits and
// the separators, exponent and blank of a number, NUL, GBK lead bytes and bytes that are a digit
// with the top bit set. Every count from none to eight, the digits varied at every place.
TEST(DigitBlocks, LeadingDigitsStopAtEveryOtherByte) {
    const std::string neighbours = std::string("/:.,Ee +-\0", 11) + "\x80\x89\xb0\xb5\xb9\xba\xff\xc0\xaf";
    std::mt19937 random(8);
    for (int count = 0; count <= 8; ++count) {
        for (const char neighbour : neighbours) {
            for (int round = 0; round < 50; ++round) {
                std::string text;
                for (int i = 0; i < count; ++i)
                    text += static_cast<char>('0' + random() % 10);
                const std::string digits = text;
                text += neighbour;
                while (text.size() < 8)  // anything after the neighbour, digits included
                    text += static_cast<char>(random() % 4 == 0 ? '0' + random() % 10 : random() % 256);
                const std::uint64_t block = BlockOf(text.substr(0, 8));
                ASSERT_EQ(LeadingDigitCount(block), count) << testing::PrintToString(text);
                const std::uint64_t expected = digits.empty() ? 0 : std::stoull(digits);
                ASSERT_EQ(ValueOfLeadingDigits(block, count), expected) << testing::PrintToString(text);
            }
        }
    }
}

// Every byte value right after a run of each length, with digits, blanks and other bytes after it.
TEST(DigitBlocks, LeadingDigitCountTellsEveryByteAfterTheDigits) {
    for (int count = 0; count < 8; ++count) {
        for (int byte = 0; byte < 256; ++byte) {
            for (const char after : {'9', '0', ' ', '\xb9'}) {
                std::string text = std::string("98765432").substr(0, static_cast<std::size_t>(count));
                text += static_cast<char>(byte);
                text.resize(8, after);
                EXPECT_EQ(LeadingDigitCount(BlockOf(text)), PlainLeadingDigitCount(text)) << count << ' ' << byte << ' ' << after;
            }
        }
    }
}

// Every place taken out of a block of distinct bytes, the byte after the block moving in on top.
TEST(DigitBlocks, WithoutByteClosesTheGapWithTheNextByte) {
    const std::string text = "12.45678\xb9" "abcdefg";
    for (int place = 0; place < 8; ++place) {
        std::string expected = text.substr(0, 9);
        expected.erase(static_cast<std::size_t>(place), 1);
        EXPECT_EQ(TextOf(WithoutByte(BlockOf(text.substr(0, 8)), place, BlockOf(text.substr(8, 8)))), expected) << place;
    }
}

// The last bytes of a text: exactly those, zero bytes above them, in every place of the text
// (no byte past it is read, which the sanitizer build checks with the copy on the heap).
TEST(DigitBlocks, LoadShortTakesTheEndOfATextAndNothingAfter) {
    const std::string source = "12.5E+7\xb0\xa1 9";
    for (std::size_t start = 0; start < source.size(); ++start) {
        for (std::size_t count = 0; count <= 8 && start + count <= source.size(); ++count) {
            const std::unique_ptr<char[]> text(new char[count]);
            std::memcpy(text.get(), source.data() + start, count);
            std::string padded = source.substr(start, count);
            padded.resize(8, '\0');
            EXPECT_EQ(LoadShort(text.get(), count), BlockOf(padded)) << start << ' ' << count;
        }
    }
}

}  // namespace
}  // namespace emission::digit_blocks
