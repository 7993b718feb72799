#include "number/number_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "c_library_digits.h"
#include "number/decimal_digits.h"
#include "number/exact_decimal.h"
#include "number/extended_layout.h"
#include "number/x87_extended.h"
#include "number_text_reference.h"
#include "output_form_reference.h"

namespace emission {
namespace {

// The cases are written as x87 long doubles and checked against the C library; the number text
// works on Ext, whichever way the build computes the format.
Ext FromX87(long double value) { return Ext::fromBits(X87Bits(value)); }

long double ParseNumber(std::string_view text, char separator = '.') {
    return X87FromBits(emission::ParseNumber(text, separator).bits());
}
std::string FormatGeneral(long double value, char separator = '.') {
    return emission::FormatGeneral(FromX87(value), separator);
}
std::string FormatFixed4(long double value, char separator = '.') {
    return emission::FormatFixed4(FromX87(value), separator);
}
DecimalDigits18 ToDecimalDigits18(long double value) { return emission::ToDecimalDigits18(FromX87(value)); }
DecimalDigits18 ToDecimalDigits18Exact(long double value) { return emission::ToDecimalDigits18Exact(FromX87(value)); }

// The exact decimal expansion of an extended value, to show where it lies against a decimal.
std::string ExactDigits(long double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.30Le", value);
    return buffer;
}

// Equal values with equal signs, so that a negative zero is told from a positive one.
::testing::AssertionResult SameValue(long double actual, long double expected) {
    if (actual == expected && std::signbit(actual) == std::signbit(expected))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << ExactDigits(actual) << " instead of " << ExactDigits(expected);
}

// A random extended value: random significand, exponent uniform over the whole range.
long double RandomExtended(std::mt19937_64& random) {
    const long double fraction =
        std::ldexp(static_cast<long double>(random() | (1ULL << 63)), -64);  // [0.5, 1)
    const int binaryExponent = static_cast<int>(random() % (LDBL_MAX_EXP - LDBL_MIN_EXP + 64)) +
                               LDBL_MIN_EXP - 63;  // subnormals included
    const long double value = std::ldexp(fraction, binaryExponent);
    return random() % 2 != 0 ? -value : value;
}

// ---------------------------------------------------------------------------------------------
// ParseNumber

TEST(ParseNumber, ReadsTheNumberSyntax) {
    struct Case {
        const char* text;
        long double expected;
    };
    const Case cases[] = {
        {" 12.5 ", 12.5L},        {"+.5", 0.5L},          {"5.", 5.0L},
        {".", 0.0L},              {"1e3", 1000.0L},       {"1E+3", 1000.0L},
        {"1E", 1.0L},             {"1e-", 1.0L},          {"-3.25e-2", -0.0325L},
        {"007.50", 7.5L},         {"0.0833", 0.0833L},    {"  -620  ", -620.0L},
        {".5E1", 5.0L},           {"5.E1", 50.0L},        {"1E0500", 1E500L},
        {"1E499", 1E499L},
        {"0.984465652717358", 0.984465652717358L},
        {"18446744073709551615", 18446744073709551615.0L},  // 2^64 - 1, twenty digits
        {"1E28", 1E28L},          {"-8E28", -8E28L},      // ties of the 64-bit rounding, to even
        {"5.55111512312578E-17", 5.55111512312578E-17L},
        {"7.2E-4000", 7.2E-4000L},                        {"9.87654321E4000", 9.87654321E4000L},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(SameValue(ParseNumber(c.text), c.expected)) << '"' << c.text << '"';
}

TEST(ParseNumber, MinusZeroIsANegativeZero) {
    EXPECT_TRUE(SameValue(ParseNumber("-0"), -0.0L));
    EXPECT_TRUE(SameValue(ParseNumber("-.E7"), -0.0L));
    EXPECT_TRUE(SameValue(ParseNumber("-0.000E-3"), -0.0L));
    EXPECT_TRUE(SameValue(ParseNumber("0"), 0.0L));
}

TEST(ParseNumber, RejectsEverythingElseWithTheWholeTextInTheMessage) {
    const std::string texts[] = {
        "",     "   ",   "+",      "-",         "E5",      "e",       "1,5",     "1 000",
        "- 5",  "+-5",   "\t1",    "1\t",       "1..5",    "1.5.",    "0x10",    "1e5x",
        "1E5000",  // the last digit is not taken once the exponent reached 500
        "1E-5000", "1E+0500 0", "1E 5",   " 1 000 ",
        std::string("1\0" "5", 3),  std::string("\0", 1),  std::string(" 12\0 ", 5),
        "1\r\n",  "\x1b[2J7",  "\xb6\xfe",
    };
    for (const std::string& text : texts) {
        try {
            ParseNumber(text);
            ADD_FAILURE() << '"' << text << "\" was read as a number";
        } catch (const ConversionError& error) {
            EXPECT_EQ(error.message(), "'" + text + "' is not a valid floating point value");
            EXPECT_EQ(error.what(), error.message().substr(0, error.message().find('\0')));
        }
    }
}

TEST(ParseNumber, ValuesBeyondTheRangeAreErrorsAndTinyValuesAreNot) {
    EXPECT_TRUE(SameValue(ParseNumber("1E-4940"), 1E-4940L));  // a subnormal value
    EXPECT_GT(ParseNumber("1E-4940"), 0.0L);
    EXPECT_TRUE(SameValue(ParseNumber("3.6451995318824746025E-4951"), LDBL_TRUE_MIN));
    EXPECT_TRUE(SameValue(ParseNumber("-1E-4999"), -0.0L));  // below every subnormal
    EXPECT_TRUE(SameValue(ParseNumber("0.00000000000000000000000000001E-4940"), 0.0L));
    EXPECT_TRUE(SameValue(ParseNumber("1.1897314953572317650E4932"), LDBL_MAX));
    EXPECT_TRUE(SameValue(ParseNumber("1E4932"), 1E4932L));
    EXPECT_THROW(ParseNumber("1.2E4932"), ConversionError);
    EXPECT_THROW(ParseNumber("-1E4999"), ConversionError);
    EXPECT_THROW(ParseNumber("100000000000000000000000000000000000000E4900"), ConversionError);
}

// Leading zeros leave the running integer at zero however many there are; significant digits
// that take it beyond the range make the text invalid, even where the exponent would bring the
// value back.
TEST(ParseNumber, RunningIntegerBeyondTheRangeIsAnError) {
    EXPECT_TRUE(SameValue(ParseNumber("0." + std::string(5000, '0') + "25E4990"), 2.5E-11L));
    EXPECT_TRUE(SameValue(ParseNumber("0." + std::string(4939, '0') + "1E-10"), 1E-4950L));
    EXPECT_TRUE(SameValue(ParseNumber(std::string(6000, '0') + "7.5"), 7.5L));
    const std::string manyDigits = "12345" + std::string(4995, '0');
    EXPECT_THROW(ParseNumber(manyDigits + "E-499"), ConversionError);
    EXPECT_THROW(ParseNumber(manyDigits + "." + manyDigits + "E-4999"), ConversionError);
    // 10^4932 is the last power of ten below the largest value.
    const std::string justInRange = "1" + std::string(4932, '0');
    EXPECT_GT(ParseNumber(justInRange + "E-499"), 9.9E4432L);
    EXPECT_THROW(ParseNumber(justInRange + "0E-499"), ConversionError);
    EXPECT_THROW(ParseNumber("2" + std::string(4932, '0') + "E-400"), ConversionError);
    EXPECT_THROW(ParseNumber(justInRange + "E+28"), ConversionError);  // the scaled value
}

// Texts whose digits read as one integer reach 2^64: each further digit rounds twice (times ten,
// plus the digit), so the value read is not always the nearest one. The expected bits below were
// worked out by that rule in exact rational arithmetic.
TEST(ParseNumber, LongDigitStringsAreReadDigitByDigit) {
    struct Case {
        const char* text;
        std::uint16_t signAndExponent;
        std::uint64_t significand;
    };
    const Case cases[] = {
        {"16741504802911950000.01", 0x403e, 0xe855c5eaff1014b1},
        {"1272331947859814143.169007766047212", 0x403b, 0x8d41d952e48537fb},
        {"9223372036854775807.5", 0x403e, 0x8000000000000000},  // exact as a text: 2^63 - 1/2
        {"999999999999999999.49", 0x403a, 0xde0b6b3a763ffff7},
        {"18446744073709551615.5", 0x403e, 0xfffffffffffffffe},
        {"123456789012345678901234567890", 0x405f, 0xc77487fb61b9f076},
        {"-98765432109876543210.98765432109876543210", 0xc041, 0xab54a9a71ca4cfdc},
        {"  +31415926535897932384626433832795028841E-38 ", 0x3ffd, 0xa0d97bb4e78701c5},
        {"1000000000000000000000000000000000000001", 0x4080, 0xbc143fa4e250eb32},
        // Powers of ten beyond 10^27: the running integer scaled exactly, rounded once.
        {"1.18973149535723176502E4932", 0x7ffe, 0xfffffffffffffffe},
        {"7030824628194821993518190937865E45", 0x40fa, 0xf8b4e438d9493da0},
        {"697971147104974650752917034E-70", 0x3f6f, 0xc73c4c7899236e63},
        {"2760313721590109281590139624E300", 0x443e, 0xd5170c19722befce},
        {"671177774121547280385280841E-300", 0x3c73, 0xb9e6dc7b7a94135f},
    };
    for (const Case& c : cases) {
        const long double expected = X87FromBits({c.significand, c.signAndExponent});
        // Each case is one where the rule and the nearest value part.
        ASSERT_FALSE(SameValue(std::strtold(c.text, nullptr), expected)) << c.text;
        EXPECT_TRUE(SameValue(ParseNumber(c.text), expected)) << c.text;
    }
    // 999999999999999999.4375 where the nearest value 999999999999999999.5 would give "1E0018".
    EXPECT_EQ(FormatFixed4(ParseNumber("999999999999999999.49")), "999999999999999999.0000");
    EXPECT_EQ(FormatFixed4(ParseNumber("999999999999999999,49", ','), ','), "999999999999999999,0000");
}

TEST(ParseNumber, TakesTheGivenSeparatorOnly) {
    EXPECT_TRUE(SameValue(ParseNumber("0,0833", ','), 0.0833L));
    EXPECT_TRUE(SameValue(ParseNumber(" -1,5E3 ", ','), -1500.0L));
    EXPECT_TRUE(SameValue(ParseNumber(",", ','), 0.0L));
    EXPECT_TRUE(SameValue(ParseNumber("12", ','), 12.0L));
    EXPECT_THROW(ParseNumber("0.0833", ','), ConversionError);
    EXPECT_THROW(ParseNumber("1,5"), ConversionError);
}

// The calculation writes its constants as decimal literals; a literal must be the same value as
// the text it stands for.
TEST(ParseNumber, CalculationConstantsEqualTheirText) {
    struct Constant {
        const char* text;
        long double literal;
    };
    const Constant constants[] = {
        {"6.0444", 6.0444L},     {"0.461236", 0.461236L},     {"0.013368", 0.013368L},
        {"0.00025115", 0.00025115L}, {"0.00000459783", 0.00000459783L}, {"0.1", 0.1L},
        {"0.01", 0.01L},         {"6.211", 6.211L},           {"1.85", 1.85L},
        {"0.000966", 0.000966L}, {"0.000478", 0.000478L},     {"0.044", 0.044L},
        {"0.0038", 0.0038L},     {"7", 7.0L},                 {"75", 75.0L},
        {"0.0053", 0.0053L},     {"0.116", 0.116L},           {"1.8", 1.8L},
        {"29", 29.0L},           {"0.001587", 0.001587L},     {"1", 1.0L},
    };
    for (const Constant& c : constants)
        EXPECT_TRUE(SameValue(ParseNumber(c.text), c.literal)) << c.text;
}

// Random texts around the number grammar: mostly numbers of up to 45 digits with blanks, signs,
// separators and exponents of every length, and many near misses (a second sign or separator, a
// tab, the other separator, a stray letter or byte, a piece cut out).
class RandomNumberText {
public:
    explicit RandomNumberText(std::uint64_t seed) : random_(seed) {}

    std::string Next(char separator) {
        std::string text(Pick(4) == 0 ? Pick(3) : 0, ' ');
        if (Pick(3) == 0)
            text += Pick(2) == 0 ? '-' : '+';
        text += Digits(Pick(6) == 0 ? Pick(4) : 0, '0');
        text += Digits(Pick(2) == 0 ? Pick(46) : Pick(20));
        if (Pick(3) != 0)
            text += separator + Digits(Pick(2) == 0 ? Pick(30) : Pick(8));
        if (Pick(2) == 0) {
            text += Pick(2) == 0 ? 'E' : 'e';
            const int sign = Pick(3);
            if (sign != 0)
                text += sign == 1 ? '-' : '+';
            text += Digits(Pick(4) == 0 ? Pick(6) : Pick(3));
        }
        text += std::string(Pick(4) == 0 ? Pick(3) : 0, ' ');
        if (Pick(3) == 0)
            Spoil(text, separator);
        return text;
    }

private:
    int Pick(int count) { return static_cast<int>(random_() % static_cast<std::uint64_t>(count)); }

    std::string Digits(int count, char only = 0) {
        std::string digits;
        for (int i = 0; i < count; ++i)
            digits += only != 0 ? only : static_cast<char>('0' + Pick(10));
        return digits;
    }

    void Spoil(std::string& text, char separator) {
        static const std::string kStray = std::string("+-.,eE xX\t\r\x01\x80\xff") + '\0';
        const std::size_t at = random_() % (text.size() + 1);
        switch (Pick(4)) {
        case 0:
            text.insert(at, 1, kStray[static_cast<std::size_t>(Pick(static_cast<int>(kStray.size())))]);
            break;
        case 1:
            text.insert(at, 1, separator);
            break;
        case 2:
            text.erase(at, 1 + static_cast<std::size_t>(Pick(3)));
            break;
        default:
            text.insert(at, Digits(1 + Pick(3)));
            break;
        }
    }

    std::mt19937_64 random_;
};

// Every text, in the grammar or not, against the plain digit loop: the same value bit for bit,
// or the conversion error where the text is no number or its value leaves the range.
TEST(ParseNumber, MatchesThePlainDigitLoopOnRandomTexts) {
    RandomNumberText texts(20261217);
    int numbers = 0;
    int longNumbers = 0;
    int rejected = 0;
    for (int i = 0; i < 300000; ++i) {
        const char separator = i % 3 == 0 ? ',' : '.';
        const std::string text = texts.Next(separator);
        const auto parts = reference::MatchNumberGrammar(text, separator);
        const auto expected = parts ? reference::ReadByDigitLoop(*parts) : std::nullopt;
        if (!expected) {
            ++rejected;
            EXPECT_THROW(ParseNumber(text, separator), ConversionError) << text;
            continue;
        }
        ++numbers;
        longNumbers += reference::DigitsStayBelow2To64(parts->digits) ? 0 : 1;
        ASSERT_TRUE(SameValue(ParseNumber(text, separator), *expected)) << text;
    }
    // The generator must reach all three kinds for the comparison to mean something.
    EXPECT_GT(numbers, 50000);
    EXPECT_GT(longNumbers, 20000);
    EXPECT_GT(rejected, 50000);
}

// Texts the random ones rarely hit, around the eight bytes that are read at once: digit runs of
// every length up to 26 ending at the end of the text, before an exponent of none to three digits
// (signed or not) or a blank, with the separator at every place, and with a byte right beside the
// digits ('/', ':'), with the top bit set, a zero byte, a blank, a sign or an exponent letter at
// every place of the run. Each text is parsed from a heap block of its exact size, so that the
// sanitizer build sees any read past it.
TEST(ParseNumber, MatchesThePlainDigitLoopAroundEightByteBlocks) {
    const char strays[] = {'/', ':', '\x80', '\xb9', '\xff', '\0', ' ', '+', 'E', '.', ','};
    const std::string suffixes[] = {"", "E3", " ", "e-17", "E+999", "E-"};
    auto expectLikeDigitLoop = [](const std::string& text) {
        const std::unique_ptr<char[]> exact(new char[text.size()]);
        std::memcpy(exact.get(), text.data(), text.size());
        const std::string_view view(exact.get(), text.size());
        for (const char separator : {'.', ','}) {
            const auto parts = reference::MatchNumberGrammar(text, separator);
            const auto expected = parts ? reference::ReadByDigitLoop(*parts) : std::nullopt;
            if (!expected)
                EXPECT_THROW(ParseNumber(view, separator), ConversionError) << text;
            else
                EXPECT_TRUE(SameValue(ParseNumber(view, separator), *expected)) << text;
        }
    };
    for (int length = 1; length <= 26; ++length) {
        std::string digits;
        for (int i = 0; i < length; ++i)
            digits += static_cast<char>('9' - (i * 7 + length) % 10);
        for (const std::string& suffix : suffixes) {
            for (const char* prefix : {"", "-", "0.", " +."}) {
                expectLikeDigitLoop(prefix + digits + suffix);
                expectLikeDigitLoop(prefix + std::string(static_cast<std::size_t>(length), '9') + suffix);
                for (int at = 0; at < length; ++at) {
                    for (const char stray : strays) {
                        std::string text = digits;
                        text[static_cast<std::size_t>(at)] = stray;
                        expectLikeDigitLoop(prefix + text + suffix);
                    }
                }
            }
            for (int at = 0; at <= length; ++at) {
                std::string text = digits;
                expectLikeDigitLoop(text.insert(static_cast<std::size_t>(at), 1, '.') + suffix);
            }
        }
    }
}

// While the digits read as one integer stay below 2^64 the value is the nearest one, which the
// C library's correctly rounded strtold gives, also past 10^27 and out at the ends of the range.
TEST(ParseNumber, AgreesWithTheCorrectlyRoundedConversionWhileDigitsStayBelow2To64) {
    std::mt19937_64 random(4951);
    auto digits = [&](int count) {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += static_cast<char>('0' + random() % 10);
        return text;
    };
    int compared = 0;
    for (int i = 0; i < 200000; ++i) {
        std::string text = random() % 4 == 0 ? "-" : "";
        text += std::string(random() % 3, '0') + digits(static_cast<int>(random() % 21));
        if (random() % 3 != 0)
            text += '.' + digits(static_cast<int>(random() % 21));
        if (text.find_first_of("0123456789") == std::string::npos)
            text += '1';
        if (random() % 2 != 0) {
            const int exponentRange = random() % 4 == 0 ? 4999 : 40;
            text += 'E' + std::to_string(static_cast<int>(random() % (2 * exponentRange + 1)) - exponentRange);
        }
        const auto parts = reference::MatchNumberGrammar(text, '.');
        ASSERT_TRUE(parts) << text;
        if (!reference::DigitsStayBelow2To64(parts->digits))
            continue;
        ++compared;
        errno = 0;
        const long double expected = std::strtold(text.c_str(), nullptr);
        if (errno == ERANGE && std::isinf(expected)) {
            EXPECT_THROW(ParseNumber(text), ConversionError) << text;
        } else {
            ASSERT_TRUE(SameValue(ParseNumber(text), expected)) << text;
        }
    }
}

// On the software path a short fraction integer / 10^k (1 <= k <= 27) is divided through the
// truncated reciprocal of 10^k, inline, and by the software division where the reciprocal's error
// bound leaves the rounding open. For every power: the smallest and largest integers, exact
// quotients (multiples of 5^k), and quotients next to a tie, as texts with and without an
// exponent, against strtold. No quotient is a tie itself (5^k is odd) and none rounds up to a
// power of two (that would take an integer above 2^64). The reciprocal leaves a quotient open
// only within about 1.6 units of 5^27 of a tie, so the near ties are integers n below 2^64 with
// n * 2^s = (5^27 +- 1) / 2 modulo 5^27, some of which it leaves open; two of the others,
// 8930413224313367611E-27 and twice it, were rounded down while the reciprocals of 10^21 to
// 10^27 were short by more than the bound.
TEST(ParseNumber, QuotientsByEachPowerOfTenUpTo27AreTheNearestValues) {
    auto expectNearest = [](const std::string& text) {
        ASSERT_TRUE(SameValue(ParseNumber(text), std::strtold(text.c_str(), nullptr))) << text;
    };
    std::uint64_t pow5 = 1;
    for (int k = 1; k <= 27; ++k) {
        pow5 *= 5;
        std::vector<std::uint64_t> integers = {1, 7, 9999999999999999999ULL, 18446744073709551615ULL, pow5,
                                               pow5 * 3, (18446744073709551615ULL / pow5) * pow5};
        if (k == 27) {
            const UInt128 modulus = pow5;
            const UInt128 inverseOf2 = (modulus + 1) / 2;
            UInt128 inverse = 1;  // of 2^s
            int open = 0;
            for (int s = 0; s < 140; ++s, inverse = inverse * inverseOf2 % modulus) {
                for (const UInt128 nearTie : {(modulus - 1) / 2, (modulus + 1) / 2}) {
                    for (UInt128 n = nearTie * inverse % modulus; n >> 64 == 0; n += modulus) {
                        integers.push_back(static_cast<std::uint64_t>(n));
                        open += NearestQuotientByPow10Fast(static_cast<std::uint64_t>(n), k) ? 0 : 1;
                    }
                }
            }
            EXPECT_GT(open, 0);
        }
        for (const std::uint64_t n : integers) {
            const std::string digits = std::to_string(n);
            expectNearest(digits + "E-" + std::to_string(k));
            if (static_cast<int>(digits.size()) <= 19 && k <= 19) {  // the plain text of up to 19 digits
                const std::string padded = std::string(static_cast<std::size_t>(std::max(0, k + 1 - static_cast<int>(digits.size()))), '0') + digits;
                expectNearest(padded.substr(0, padded.size() - k) + "." + padded.substr(padded.size() - k));
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------
// FormatGeneral and FormatFixed4

struct FormatCase {
    long double value;
    const char* expected;
};

TEST(FormatGeneral, WritesFifteenSignificantDigits) {
    const FormatCase doubles[] = {
        {0.1, "0.1"},
        {1.0 / 3.0, "0.333333333333333"},
        {2.0 / 3.0, "0.666666666666667"},
        {100.0, "100"},
        {0.0001, "0.0001"},
        {0.00001, "1E-5"},
        {-2.5e-7, "-2.5E-7"},
        {1e15, "1E15"},
        {1.5e20, "1.5E20"},
        {-0.0, "0"},
        {0.0, "0"},
        {620.0, "620"},
        {-0.0103155935466505, "-0.0103155935466505"},
        {685.320864876598, "685.320864876598"},
        {123456789012345.0, "123456789012345"},
        {1.5e15, "1.5E15"},
        {-0.00012, "-0.00012"},
        {123456789012345.5, "123456789012346"},  // exact ties go away from zero
        {123456789012344.5, "123456789012345"},
        {-123456789012344.5, "-123456789012345"},
        {999999999999999.5, "1E15"},  // the carry moves the value into scientific notation
        {5e-324, "4.94065645841247E-324"},
        {1.7976931348623157e308, "1.79769313486232E308"},
    };
    for (const FormatCase& c : doubles)
        EXPECT_EQ(FormatGeneral(c.value), c.expected) << ExactDigits(c.value);

    const FormatCase extended[] = {
        {0.00009999999999999995L, "0.0001"},  // the carry moves it into positional notation
        {9.999999999999995L, "10"},
        {1E4000L, "1E4000"},
        {-1.5E-4000L, "-1.5E-4000"},
        {LDBL_MAX, "1.18973149535723E4932"},
        {LDBL_TRUE_MIN, "3.64519953188247E-4951"},
    };
    for (const FormatCase& c : extended)
        EXPECT_EQ(FormatGeneral(c.value), c.expected) << ExactDigits(c.value);
}

// The 18-digit form of the nearest extended value is the tie, which goes away from zero.
TEST(FormatGeneral, TieOfTheEighteenDigitFormRoundsAwayFromZeroFromJustBelow) {
    const long double belowTie = 1.000000000000025L;
    ASSERT_EQ(ExactDigits(belowTie).substr(0, 20), "1.000000000000024999");
    EXPECT_EQ(FormatGeneral(belowTie), "1.00000000000003");
    EXPECT_EQ(FormatGeneral(-belowTie), "-1.00000000000003");
}

// The general form's digits go into the text as blocks, shifted past the separator: every count
// of digits (up to the last nonzero one) at every place of the separator, on both sides of either
// end of the positional form and of the powers of ten that give the value directly, and fifteen
// nines that carry into one more place; both signs and separators. Against the plain reference,
// and the value given with the text against reading the text back.
TEST(FormatGeneral, EveryDigitCountAtEveryPlaceOfTheSeparator) {
    const std::string digits = "987654321987654";  // no zeros: each count ends in a nonzero digit
    std::vector<std::string> mantissas = {"9999999999999995", "99999999999999949"};  // carries, and none
    for (std::size_t count = 1; count <= digits.size(); ++count)
        mantissas.push_back(digits.substr(0, count));
    for (int exponent = -12; exponent <= 48; ++exponent) {  // value = 0.mantissa * 10^exponent
        for (const std::string& mantissa : mantissas) {
            for (const char* sign : {"", "-"}) {
                const std::string text = sign + ("0." + mantissa) + "E" + std::to_string(exponent);
                const long double value = std::strtold(text.c_str(), nullptr);
                for (const char separator : {'.', ','}) {
                    NumberBuffer buffer;
                    const GeneralForm form = FormatGeneralWithValue(buffer, FromX87(value), separator);
                    ASSERT_EQ(form.text, reference::FormatGeneralByDigitText(value, separator)) << text;
                    ASSERT_EQ(FormatGeneral(value, separator), form.text) << text;
                    ASSERT_TRUE(SameValue(X87FromBits(form.value.bits()), ParseNumber(form.text, separator))) << text;
                }
            }
        }
    }
}

// The 15 places are rounded half away from zero on the 18 digits, in the magnitudes that take the
// 18 digits from one product (tests below) and on either side of them: the places just below and at
// a half of the last place, fifteen nines that carry, and each value's neighbours; both signs and
// separators, and the value given with the text against reading the text back.
TEST(FormatGeneral, FifteenPlaceStepsAcrossTheUsualMagnitudes) {
    const char* const mantissas[] = {"123456789012345499", "1234567890123455", "123456789012344500",
                                     "100000000000000049", "10000000000000005", "99999999999999949",
                                     "9999999999999995",   "99999999999999950000001"};
    for (int exponent = -10; exponent <= 20; ++exponent) {  // value = 0.mantissa * 10^exponent
        for (const char* mantissa : mantissas) {
            const std::string text = std::string("0.") + mantissa + "E" + std::to_string(exponent);
            const long double nearest = std::strtold(text.c_str(), nullptr);
            for (const long double value : {nearest, std::nextafter(nearest, 0.0L), std::nextafter(nearest, 1E30L),
                                            -nearest}) {
                for (const char separator : {'.', ','}) {
                    NumberBuffer buffer;
                    const GeneralForm form = FormatGeneralWithValue(buffer, FromX87(value), separator);
                    ASSERT_EQ(form.text, reference::FormatGeneralByDigitText(value, separator)) << ExactDigits(value);
                    ASSERT_TRUE(SameValue(X87FromBits(form.value.bits()), ParseNumber(form.text, separator)))
                        << ExactDigits(value);
                }
            }
        }
    }
}

TEST(FormatFixed4, WritesFourDecimals) {
    const FormatCase cases[] = {
        {2.34567L, "2.3457"},
        {1234.5L, "1234.5000"},
        {-2.0L / 3.0L, "-0.6667"},
        {0.99999L, "1.0000"},
        {0.00005L, "0.0001"},
        {-0.00005L, "-0.0001"},
        {-0.00004L, "0.0000"},
        {0.0L, "0.0000"},
        {-0.0L, "0.0000"},
        {1E-4000L, "0.0000"},
        {0.03125L, "0.0313"},  // exact ties go away from zero
        {-0.03125L, "-0.0313"},
        {1.6859L, "1.6859"},
        {620.0L, "620.0000"},
        {12345678901234.56789L, "12345678901234.5679"},
        {123456789012345678.75L, "123456789012345679.0000"},  // 18 significant digits at most
        {999999999999999999.9375L, "1E0018"},
        {1.5E19L, "1.5E0019"},
        {-1.5E19L, "-1.5E0019"},
        {123456789012345678901.0L, "1.23456789012345679E0020"},
        {1E4000L, "1E4000"},
    };
    for (const FormatCase& c : cases)
        EXPECT_EQ(FormatFixed4(c.value), c.expected) << ExactDigits(c.value);
}

TEST(FormatFixed4, TieOfTheEighteenDigitFormRoundsAwayFromZeroFromJustBelow) {
    const long double belowTie = 1.00015L;
    ASSERT_EQ(ExactDigits(belowTie).substr(0, 14), "1.000149999999");
    EXPECT_EQ(FormatFixed4(belowTie), "1.0002");
    EXPECT_EQ(FormatFixed4(-belowTie), "-1.0002");
}

// Eighteen digits of the largest value round up past it: the one text of this form that reads
// back as a value beyond the range.
TEST(FormatFixed4, LargestValueRoundsPastTheRange) {
    EXPECT_EQ(FormatFixed4(LDBL_MAX), "1.18973149535723177E4932");
    EXPECT_THROW(ParseNumber(FormatFixed4(LDBL_MAX)), ConversionError);
}

TEST(NumberText, OutputFormsWriteTheGivenSeparator) {
    EXPECT_EQ(FormatGeneral(1.0 / 3.0, ','), "0,333333333333333");
    EXPECT_EQ(FormatGeneral(1.5e20, ','), "1,5E20");
    EXPECT_EQ(FormatGeneral(100.0, ','), "100");
    EXPECT_EQ(FormatFixed4(-2.0L / 3.0L, ','), "-0,6667");
    EXPECT_EQ(FormatFixed4(1.5E19L, ','), "1,5E0019");
    EXPECT_EQ(FormatFixed4(0.0L, ','), "0,0000");
}

// Either output form reads back under the same separator, and writing the value read back gives
// the same text again.
// Both output forms against the plain reference on the C library's digits, with both separators:
// values over the whole range, realistic ones, and values at the rounding steps of either form
// (a 4, 5 or a run of 9s where the kept digits end, the neighbours one and two units away) and
// at the ends of the positional form.
TEST(NumberText, OutputFormsMatchThePlainReference) {
    std::mt19937_64 random(1815);
    std::uniform_real_distribution<double> realistic(-1000.0, 1000.0);
    std::vector<long double> values;
    for (int i = 0; i < 50000; ++i) {
        values.push_back(RandomExtended(random));
        values.push_back(realistic(random) * std::pow(10.0L, static_cast<int>(random() % 30) - 10));
    }
    const char* const steps[] = {"5", "4", "49", "50", "9", "99999", "999999999999999999"};
    for (int i = 0; i < 20000; ++i) {
        std::string digits = std::to_string(1 + random() % 9);
        const int kept = static_cast<int>(random() % 19);
        while (static_cast<int>(digits.size()) < kept)
            digits += static_cast<char>('0' + random() % 10);
        digits += steps[random() % std::size(steps)];
        const std::string text = "0." + digits + "E" + std::to_string(static_cast<int>(random() % 36) - 12);
        const long double value = std::strtold(text.c_str(), nullptr);
        for (const long double near : {value, std::nextafter(value, 0.0L), std::nextafter(value, 1E30L),
                                       std::nextafter(std::nextafter(value, 0.0L), 0.0L)})
            values.push_back(random() % 2 == 0 ? near : -near);
    }
    for (const long double edge : {1E15L, 1E-4L, 1E18L, 9.5E-5L, 0.00005L, 999999999999999.5L})
        values.insert(values.end(), {edge, std::nextafter(edge, 0.0L), std::nextafter(edge, 1E30L)});
    for (const long double value : values) {
        for (const char separator : {'.', ','}) {
            ASSERT_EQ(FormatGeneral(value, separator), reference::FormatGeneralByDigitText(value, separator))
                << ExactDigits(value);
            ASSERT_EQ(FormatFixed4(value, separator), reference::FormatFixed4ByDigitText(value, separator))
                << ExactDigits(value);
        }
    }
}

TEST(NumberText, OutputFormsReadBack) {
    std::mt19937_64 random(4932);
    std::uniform_real_distribution<double> realistic(-1000.0, 1000.0);
    for (int i = 0; i < 100000; ++i) {
        const char separator = i % 2 == 0 ? '.' : ',';
        double asDouble;
        do {
            const std::uint64_t bits = random();
            std::memcpy(&asDouble, &bits, sizeof asDouble);
        } while (!std::isfinite(asDouble));
        const long double values[] = {asDouble, RandomExtended(random), realistic(random),
                                      std::ldexp(realistic(random), -static_cast<int>(random() % 40))};
        for (const long double value : values) {
            const std::string general = FormatGeneral(value, separator);
            ASSERT_EQ(FormatGeneral(ParseNumber(general, separator), separator), general);
            if (std::fabs(value) == LDBL_MAX)
                continue;  // see LargestValueRoundsPastTheRange
            const std::string fixed = FormatFixed4(value, separator);
            ASSERT_EQ(FormatFixed4(ParseNumber(fixed, separator), separator), fixed);
        }
    }
}

// The value given with the general form is the one its text reads back as, to the last bit and
// the sign, over the whole range and both separators.
TEST(NumberText, GeneralFormComesWithTheValueItsTextReadsBackAs) {
    std::mt19937_64 random(1415);
    std::uniform_real_distribution<double> realistic(-1000.0, 1000.0);
    std::vector<long double> values = {0.0L,  -0.0L,  9.999999999999995L, -999999999999999.5L, 1E-4L,     1E15L,
                                       1E27L, 1E-27L, 1E-10L,            1E45L,               LDBL_MAX, -LDBL_MIN,
                                       LDBL_TRUE_MIN};
    for (int i = 0; i < 50000; ++i) {
        double asDouble;
        do {
            const std::uint64_t bits = random();
            std::memcpy(&asDouble, &bits, sizeof asDouble);
        } while (!std::isfinite(asDouble));
        values.insert(values.end(), {asDouble, RandomExtended(random), realistic(random),
                                     std::ldexp(realistic(random), -static_cast<int>(random() % 40)),
                                     realistic(random) * std::pow(10.0L, static_cast<int>(random() % 70) - 35)});
    }
    for (const long double value : values) {
        for (const char separator : {'.', ','}) {
            NumberBuffer buffer;
            const GeneralForm form = FormatGeneralWithValue(buffer, FromX87(value), separator);
            ASSERT_EQ(form.text, FormatGeneral(value, separator));
            ASSERT_TRUE(SameValue(X87FromBits(form.value.bits()), ParseNumber(form.text, separator)))
                << ExactDigits(value);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// The 18-digit form: the fast conversion against the C library's exact one.

template <typename Conversion = DecimalDigits18 (*)(long double)>
void ExpectSameDigits(long double value, Conversion conversion = ToDecimalDigits18) {
    const DecimalDigits18 converted = conversion(value);
    const DecimalDigits18 reference = ToDecimalDigits18Reference(value);
    ASSERT_TRUE(converted.digits == reference.digits && converted.exponent == reference.exponent &&
                converted.negative == reference.negative)
        << ExactDigits(value) << ": " << converted.digits << "E" << converted.exponent << " instead of "
        << reference.digits << "E" << reference.exponent;
}

// The big-integer conversion that the fast one falls back to, over the whole range.
TEST(DecimalDigits18, ExactConversionMatchesTheReference) {
    std::mt19937_64 random(77142);
    for (int i = 0; i < 3000; ++i)
        ASSERT_NO_FATAL_FAILURE(ExpectSameDigits(RandomExtended(random), ToDecimalDigits18Exact));
    for (const long double value : {LDBL_MAX, LDBL_TRUE_MIN, LDBL_MIN, 1.0L, 0.1L, 999999999999999999.5L, 1E17L})
        ASSERT_NO_FATAL_FAILURE(ExpectSameDigits(value, ToDecimalDigits18Exact));
    // Just below powers of ten, where the first estimate of the exponent is one too high, and ties
    // that the fast conversion leaves to this one.
    for (const long double value : {999999999999999995.0L, 9999999999999999955.0L, 9999999999999999965.0L,
                                    99999999999999999995.0L, 0.99999999999999999995L})
        ASSERT_NO_FATAL_FAILURE(ExpectSameDigits(value, ToDecimalDigits18Exact));
    for (long double power = 1E18L; power < 1E40L; power *= 10) {
        long double below = power;
        for (int step = 0; step < 40; ++step) {
            below = std::nextafter(below, 0.0L);
            ASSERT_NO_FATAL_FAILURE(ExpectSameDigits(below, ToDecimalDigits18Exact));
            ASSERT_NO_FATAL_FAILURE(ExpectSameDigits(below));
        }
    }
}

TEST(DecimalDigits18, FastConversionMatchesTheReferenceOnRandomValues) {
    std::mt19937_64 random(1897314953);
    for (int i = 0; i < 200000; ++i)
        ASSERT_NO_FATAL_FAILURE(ExpectSameDigits(RandomExtended(random)));
    std::uniform_real_distribution<long double> unit(-1.0L, 1.0L);
    for (int i = 0; i < 100000; ++i)  // where the result sheet's values live
        ASSERT_NO_FATAL_FAILURE(ExpectSameDigits(std::ldexp(unit(random), static_cast<int>(random() % 100) - 60)));
}

// The usual magnitudes come from one product with the binade's multiplier: in every binade its
// first and last significands, random ones, and where the binade reaches the next power of ten the
// last significand that stays below it and the first that does not; both signs. Just outside the
// binades the other way takes over.
TEST(DecimalDigits18, UsualMagnitudesMatchTheReferenceInEveryBinade) {
    std::mt19937_64 random(2659);
    constexpr std::uint64_t kLargest = ~std::uint64_t{0};
    for (int e = kFirstScaledBinade; e <= kLastScaledBinade; ++e) {
        const BinadeScale& scale = kBinadeScales[static_cast<std::size_t>(e - kFirstScaledBinade)];
        std::vector<std::uint64_t> significands = {kIntegerBit, kIntegerBit + 1, kLargest};
        if (scale.lastSignificand != kLargest)
            significands.insert(significands.end(),
                                {scale.lastSignificand - 1, scale.lastSignificand, scale.lastSignificand + 1});
        for (int i = 0; i < 200; ++i)
            significands.push_back(random() | kIntegerBit);
        for (const std::uint64_t significand : significands) {
            const long double value = std::ldexp(static_cast<long double>(significand), e - 63);
            ASSERT_TRUE(ToDecimalDigits18OfUsualMagnitude(X87Bits(value)).has_value()) << ExactDigits(value);
            ASSERT_NO_FATAL_FAILURE(ExpectSameDigits(value));
            ASSERT_NO_FATAL_FAILURE(ExpectSameDigits(-value));
        }
    }
    for (const long double outside : {std::nextafter(std::ldexp(1.0L, kFirstScaledBinade), 0.0L),
                                      std::ldexp(1.0L, kLastScaledBinade + 1)}) {
        EXPECT_FALSE(ToDecimalDigits18OfUsualMagnitude(X87Bits(outside)).has_value()) << ExactDigits(outside);
        ASSERT_NO_FATAL_FAILURE(ExpectSameDigits(outside));
    }
}

// Exact 18-digit ties in the usual magnitudes go to the even neighbour: value * 10^s = n + 1/2
// for value = j / 2^(s + 1) with j odd, at every power s that leaves such values; their
// neighbours round each their own way.
TEST(DecimalDigits18, UsualMagnitudesRoundEighteenDigitTiesToEven) {
    std::mt19937_64 random(1817);
    for (int s = 0; s <= 24; ++s) {
        // j from 10^(17 - s) * 2^(s + 1) up to ten times that, below 2^64.
        const long double low = std::ldexp(std::pow(10.0L, 17 - s), s + 1);
        for (int i = 0; i < 400; ++i) {
            const auto j = static_cast<std::uint64_t>(low + std::fmod(static_cast<long double>(random()), 9 * low)) | 1;
            const long double tie = std::ldexp(static_cast<long double>(j), -(s + 1));
            for (const long double value : {tie, std::nextafter(tie, 0.0L), std::nextafter(tie, 1E30L)})
                ASSERT_NO_FATAL_FAILURE(ExpectSameDigits(value));
        }
    }
}

TEST(DecimalDigits18, FastConversionMatchesTheReferenceAtAwkwardValues) {
    std::vector<long double> values = {LDBL_MAX, LDBL_MIN, LDBL_TRUE_MIN, 2 * LDBL_TRUE_MIN,
                                       std::nextafter(LDBL_MIN, 0.0L)};
    for (int power = -4950; power <= 4932; ++power) {  // the powers of ten and their neighbours
        const long double nearest = std::strtold(("1E" + std::to_string(power)).c_str(), nullptr);
        values.insert(values.end(), {nearest, std::nextafter(nearest, 0.0L), std::nextafter(nearest, LDBL_MAX)});
    }
    for (int power = LDBL_MIN_EXP - 64; power < LDBL_MAX_EXP; ++power) {  // 2^k and just below 2^(k+1)
        const long double powerOfTwo = std::ldexp(1.0L, power);
        values.insert(values.end(), {powerOfTwo, std::nextafter(2 * powerOfTwo, 0.0L)});
    }
    // 18-digit ties: K + 1/2 and 10 K + 5 with K of 18 digits, even and odd K alike.
    std::mt19937_64 random(18);
    for (int i = 0; i < 20000; ++i) {
        const std::uint64_t k = 100000000000000000ULL + random() % 900000000000000000ULL;
        values.insert(values.end(), {static_cast<long double>(k) + 0.5L, static_cast<long double>(k) * 10 + 5});
    }
    for (const long double value : values) {
        ASSERT_NO_FATAL_FAILURE(ExpectSameDigits(value));
        ASSERT_NO_FATAL_FAILURE(ExpectSameDigits(-value));
    }
}

}  // namespace
}  // namespace emission
