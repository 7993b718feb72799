// Number text: ParseNumber, FormatGeneral and FormatFixed4, each with fast paths beside its plain
// rule. The reference that every fast path must equal, bit for bit and character for character,
// is the slow plain conversion that the tests keep (tests/number/):
// - ParseNumber (plain numbers read in blocks; a sign and an exponent around them; long digit
//   strings rounded in integers; scaling through 128-bit powers of ten): the plain digit loop of
//   number_text_reference.cpp, and, while the digits stay below 2^64, the C library's correctly
//   rounded strtold;
// - FormatGeneral, FormatFixed4 and FormatGeneralWithValue (digits in blocks, the value taken
//   from the digits): output_form_reference.cpp on the C library's 18 digits ("%.17Le", in
//   tests/support/c_library_digits.h), which are also the reference of the 18-digit conversion
//   (decimal_digits.cpp) and of the big-integer conversion it falls back to (exact_decimal.cpp).
// What keeps them equal: tests/number/number_text_test.cpp, run with the x87 unit and with the
// software format (scripts/cross_test.sh, native-soft), and the fuzzer fuzz/fuzz_parse_number.cpp
// on any text, which also reads every written text back. The software format's arithmetic itself
// is held to the x87 unit's by tests/number/soft_extended_x87_test.cpp and the fuzzer
// fuzz/fuzz_soft_extended.cpp.
#include "number/number_text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>

#include "number/decimal_digits.h"
#include "number/digit_blocks.h"
#include "number/exact_decimal.h"
#include "number/extended_layout.h"
#include "number/sixteen_digit_chars.h"

namespace emission {

namespace {

constexpr int kMaxExactPow10 = 27;  // 10^27 = 5^27 * 2^27 is exact in the extended format
constexpr int kMaxFastDigits = 19;  // any 19-digit integer is below 2^64, so exact as well
constexpr int kMaxFastPower10 = 5000;  // past both ends of the extended range for any digits
constexpr int kExponentDigitLimit = 500;

// 10^i = 5^i * 2^i exactly: 5^i normalized to the 64-bit significand. A constant table, so
// that no use has to check first whether it has been made.
constexpr std::array<Ext, kMaxExactPow10 + 1> kPow10Values = [] {
    std::array<Ext, kMaxExactPow10 + 1> table{};
    std::uint64_t pow5 = 1;
    for (int i = 0; i <= kMaxExactPow10; ++i) {
        const int shift = std::countl_zero(pow5);
        table[i] = Ext::fromBits(PackNormal(false, pow5 << shift, i - shift));
        pow5 *= 5;
    }
    return table;
}();

constexpr std::array<std::uint64_t, 20> kPow10Int = [] {
    std::array<std::uint64_t, 20> table{};
    table[0] = 1;
    for (int i = 1; i < 20; ++i)
        table[i] = table[i - 1] * 10;
    return table;
}();

constexpr std::uint64_t kTen8 = kPow10Int[8];

// integer * 10^power10 or integer / 10^-power10 for |power10| <= 27, rounded once: the result
// lies far inside the range (below 2^154) and the divisor is never zero.
[[gnu::always_inline]] inline Ext ScaleByExactPow10(std::uint64_t integer, int power10) {
    const Ext value = Ext::fromInteger(integer);
    return power10 >= 0 ? Ext::productInRange(value, kPow10Values[power10])
                        : Ext::quotientInRange(value, kPow10Values[-power10]);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The parts of a number text that passed the syntax check.
struct DecimalNumber {
    std::string_view integerDigits;
    std::string_view fractionDigits;
    std::int64_t exponent = 0;
    bool negative = false;
};

std::optional<DecimalNumber> Scan(std::string_view text, char separator) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    auto skipDigits = [&] {  // eight bytes at a time while eight remain
        const std::size_t start = i;
        int count = 8;
        for (; count == 8 && i + 8 <= n; i += static_cast<std::size_t>(count))
            count = digit_blocks::LeadingDigitCount(digit_blocks::Load(text.data() + i));
        if (count == 8) {
            while (i < n && IsDigit(text[i]))
                ++i;
        }
        return text.substr(start, i - start);
    };
    DecimalNumber number;
    while (i < n && text[i] == ' ')
        ++i;
    if (i < n && (text[i] == '+' || text[i] == '-'))
        number.negative = text[i++] == '-';
    number.integerDigits = skipDigits();
    bool hasSeparator = false;
    if (i < n && text[i] == separator) {
        hasSeparator = true;
        ++i;
        number.fractionDigits = skipDigits();
    }
    if (number.integerDigits.empty() && !hasSeparator)
        return std::nullopt;
    if (i < n && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        bool negativeExponent = false;
        if (i < n && (text[i] == '+' || text[i] == '-'))
            negativeExponent = text[i++] == '-';
        int exponent = 0;
        while (i < n && IsDigit(text[i]) && exponent < kExponentDigitLimit)
            exponent = exponent * 10 + (text[i++] - '0');
        number.exponent = negativeExponent ? -exponent : exponent;
    }
    while (i < n && text[i] == ' ')
        ++i;
    if (i != n)
        return std::nullopt;
    return number;
}

// The software arithmetic's multiplication or division of ScaleExactly, out of line: its calls
// would make every caller keep its values in saved registers, the fast way included.
[[gnu::noinline]] Ext ScaleBySoftwareArithmetic(std::uint64_t integer, int power10) {
    return ScaleByExactPow10(integer, power10);
}

// An exact integer (below 2^64) and an exact power of ten (|power10| <= 27): the one rounding
// of the multiplication or division gives the nearest extended value. Where division is slow, a
// nonzero integer is divided through the 128-bit reciprocal of 10^-power10, inline, wherever its
// error bound decides the rounding: the same nearest value. It gives up on the few quotients
// within four units of a tie, which the division rounds (tests/number/number_text_test.cpp holds
// them against strtold for every power).
[[gnu::always_inline]] inline Ext ScaleExactly(std::uint64_t integer, int power10) {
    if constexpr (kSlowExtendedDivision) {
        // Multiplying by one would not change the value; the x87 unit's multiplication costs less
        // than this branch, the software format's more.
        if (power10 == 0)
            return Ext::fromInteger(integer);
        if (power10 < 0 && integer != 0) {
            if (const auto nearest = NearestQuotientByPow10Fast(integer, -power10))
                return *nearest;
        }
        return ScaleBySoftwareArithmetic(integer, power10);
    }
    return ScaleByExactPow10(integer, power10);
}

// A number whose value is an integer below 2^64 times an exact power of ten (|power10| <= 27).
struct ExactNumber {
    std::uint64_t integer;
    int power10;
};

// Texts that hold only digits, at most 19, and at most one separator: most of a sheet's cells.
// Up to eight bytes are read as one block with the separator taken out; a longer text needs the
// separator in its first block, which then gives eight digits, and is read on in whole blocks
// and a last block that ends with the text. All digits of a block in one step.
constexpr std::size_t kShortText = 8;

// A text of 1 to 8 bytes, in one block.
[[gnu::always_inline]] inline std::optional<ExactNumber> ReadShortPlainNumber(std::string_view text, char separator) {
    using namespace digit_blocks;
    const std::size_t size = text.size();
    const char* const p = text.data();
    const std::uint64_t block = LoadShort(p, size);
    const int integerCount = LeadingDigitCount(block);
    if (static_cast<std::size_t>(integerCount) == size)
        return ExactNumber{ValueOfLeadingDigits(block, integerCount), 0};
    if (p[integerCount] != separator)
        return std::nullopt;
    const std::uint64_t digits = WithoutByte(block, integerCount, 0);
    const int count = LeadingDigitCount(digits);
    if (static_cast<std::size_t>(count) + 1 != size)
        return std::nullopt;
    return ExactNumber{ValueOfLeadingDigits(digits, count), integerCount - count};
}

// A text of more than 8 bytes, in whole blocks and a last one.
[[gnu::always_inline]] inline std::optional<ExactNumber> ReadLongPlainNumber(std::string_view text, char separator) {
    using namespace digit_blocks;
    const std::size_t size = text.size();
    const char* const p = text.data();
    if (size > kMaxFastDigits + 1)
        return std::nullopt;
    const std::uint64_t first = Load(p);
    const int integerCount = LeadingDigitCount(first);
    if (integerCount == 8 || p[integerCount] != separator)
        return std::nullopt;
    const std::uint64_t joined = WithoutByte(first, integerCount, static_cast<unsigned char>(p[8]));
    if (LeadingDigitCount(joined) != 8)
        return std::nullopt;
    std::uint64_t integer = ValueOfEight(joined);
    std::size_t at = 9;
    for (; at + 8 <= size; at += 8) {
        const std::uint64_t block = Load(p + at);
        if (LeadingDigitCount(block) != 8)
            return std::nullopt;
        integer = integer * kTen8 + ValueOfEight(block);
    }
    if (const auto rest = static_cast<int>(size - at); rest != 0) {
        const std::uint64_t block = Load(p + size - 8) >> (8 * (8 - rest));  // the last `rest` bytes
        if (LeadingDigitCount(block) != rest)
            return std::nullopt;
        integer = integer * kPow10Int[rest] + ValueOfLeadingDigits(block, rest);
    }
    return ExactNumber{integer, integerCount + 1 - static_cast<int>(size)};
}

// Any text, by the one of the two ways its size takes.
[[gnu::always_inline]] inline std::optional<ExactNumber> ReadPlainNumber(std::string_view text, char separator) {
    if (text.empty())
        return std::nullopt;
    return text.size() <= kShortText ? ReadShortPlainNumber(text, separator) : ReadLongPlainNumber(text, separator);
}

// Where the exponent letter of a text is, looked for among its last five bytes, enough for the
// exponents up to "E-999" that the short way takes; the size when there is none.
std::size_t ExponentAt(std::string_view text) {
    for (std::size_t back = 2; back <= 5 && back <= text.size(); ++back) {
        if ((text[text.size() - back] | 0x20) == 'e')
            return text.size() - back;
    }
    return text.size();
}

// A nonzero integer significand * 2^power2 times 10^power10, rounded once: through the 128-bit
// powers of ten where they decide the rounding to a normal value, else exactly through big
// integers. Nothing beyond the extended range.
std::optional<Ext> ScaleRoundingOnce(std::uint64_t significand, int power2, std::int64_t power10) {
    if (power10 >= -kMaxFastPower10 && power10 <= kMaxFastPower10) {
        if (const auto nearest = NearestExtendedFast(significand, static_cast<int>(power10), power2))
            return nearest;
    }
    return NearestExtendedExact(significand, power2, power10);
}

// The digits of a number read in order as one decimal integer: each digit multiplies the running
// value by ten and adds the digit. The running value is an exact 64-bit integer as long as it
// fits; from the digit that takes it to 2^64 or more on, both steps of every digit round to the
// extended format's 64 significant bits, to nearest with ties to even, as the extended arithmetic
// rounds them. That is done here in integers, the value being significand * 2^exponent: the same
// bits on both arithmetic paths, in a few cycles a digit.
class DigitAccumulator {
public:
    // `digits` holds only digit characters.
    void Read(std::string_view digits) {
        using namespace digit_blocks;
        const char* p = digits.data();
        const char* const end = p + digits.size();
        std::uint64_t significand = significand_;  // in registers, not in the object, for the loops
        int exponent = exponent_;
        if (!rounding_) {
            // Eight digits in one step while the integer cannot leave 64 bits with them.
            constexpr std::uint64_t kEightFit = (kMaxInteger - (kTen8 - 1)) / kTen8;
            for (; end - p >= 8 && significand <= kEightFit; p += 8)
                significand = significand * kTen8 + ValueOfEight(Load(p));
            for (; p != end; ++p) {
                const auto digit = static_cast<std::uint64_t>(*p - '0');
                if (significand >= kMaxInteger / 10 && (significand > kMaxInteger / 10 || digit > kMaxInteger % 10))
                    break;
                significand = significand * 10 + digit;
            }
            if (p != end) {  // from here on rounding: the integer (at least 2^60) as 64 significant bits
                rounding_ = true;
                const int shift = std::countl_zero(significand);
                significand <<= shift;
                exponent = -shift;
            }
        }
        // Until the value reaches 2^68 the digit can change it; from there on neighbouring values
        // lie 32 or more apart and adding a digit rounds back to the same value.
        for (; p != end && exponent < 5; ++p) {
            TimesTenRounded(significand, exponent);
            // The value, now at least 2^63, plus the digit: 64 bits and up to five more to drop.
            const UInt128 sum = (static_cast<UInt128>(significand) << exponent) + static_cast<unsigned>(*p - '0');
            const std::uint64_t high = High64(sum);
            exponent = high == 0 ? 0 : 64 - std::countl_zero(high);
            significand = static_cast<std::uint64_t>(sum >> exponent);
            const std::uint64_t dropped = Low64(sum) & ((std::uint64_t{1} << exponent) - 1);
            RoundUpIf(exponent != 0 && RoundsUp(significand, dropped, exponent), significand, exponent);
        }
        for (; p != end && exponent <= kMaxExponent; ++p)
            TimesTenRounded(significand, exponent);
        significand_ = significand;
        exponent_ = exponent;
    }

    // The running value times 10^power10 with one rounding. Nothing when the value leaves the range.
    std::optional<Ext> Scaled(std::int64_t power10) const {
        if (!rounding_) {
            if (significand_ == 0)
                return Ext();
            if (power10 >= -kMaxExactPow10 && power10 <= kMaxExactPow10)
                return ScaleExactly(significand_, static_cast<int>(power10));
            return ScaleRoundingOnce(significand_, 0, power10);
        }
        if (exponent_ > kMaxExponent)
            return std::nullopt;
        return ScaleRoundingOnce(significand_, exponent_, power10);
    }

private:
    static constexpr std::uint64_t kMaxInteger = std::numeric_limits<std::uint64_t>::max();
    // Of the last significand bit, for the largest extended value; past it the value overflowed.
    static constexpr int kMaxExponent = kExponentBias - 63;

    // To nearest, ties to even: whether the kept bits go up for the `count` dropped ones.
    static bool RoundsUp(std::uint64_t kept, std::uint64_t dropped, int count) {
        return dropped + (kept & 1) > (std::uint64_t{1} << (count - 1));
    }

    // Without a branch on `up`: which way a rounding goes follows the digits, and a missed guess
    // costs more than the addition.
    static void RoundUpIf(bool up, std::uint64_t& significand, int& exponent) {
        significand += up ? 1 : 0;
        if (significand == 0) [[unlikely]] {  // carried to 2^64
            significand = kIntegerBit;
            ++exponent;
        }
    }

    // Times ten, rounded to 64 bits. The significand's top bit is set, so the product's high word
    // is 5 to 9: 67 bits to keep 64 of, or 68 from 8 on. Both cases are worked out and one is
    // chosen, which is quicker than shifting by a count not yet known.
    static void TimesTenRounded(std::uint64_t& significand, int& exponent) {
        const UInt128 product = static_cast<UInt128>(significand) * 10;
        const std::uint64_t high = High64(product);
        const std::uint64_t low = Low64(product);
        const std::uint64_t by3 = high << 61 | low >> 3;
        const std::uint64_t by4 = high << 60 | low >> 4;
        const bool up3 = RoundsUp(by3, low & 7, 3);
        const bool up4 = RoundsUp(by4, low & 15, 4);
        const bool wide = high >= 8;
        significand = wide ? by4 : by3;
        exponent += wide ? 4 : 3;
        RoundUpIf(wide ? up4 : up3, significand, exponent);
    }

    bool rounding_ = false;  // until then the value is the exact integer in significand_
    std::uint64_t significand_ = 0;
    int exponent_ = 0;
};

}  // namespace

ConversionError::ConversionError(std::string_view text)
    : TextError("'" + std::string(text) + "' is not a valid floating point value") {}

namespace {

// Any text the ways above leave, by the plain rule: blanks, long digit strings, the errors.
[[gnu::noinline]] Ext ParseGeneralNumber(std::string_view text, char decimalSeparator) {
    const auto number = Scan(text, decimalSeparator);
    if (!number)
        throw ConversionError(text);
    DigitAccumulator digits;
    digits.Read(number->integerDigits);
    digits.Read(number->fractionDigits);
    const auto magnitude =
        digits.Scaled(number->exponent - static_cast<std::int64_t>(number->fractionDigits.size()));
    if (!magnitude)  // the running integer or the value left the range
        throw ConversionError(text);
    return number->negative ? -*magnitude : *magnitude;
}

// A plain number with a sign, a short exponent or both; any other text the general way. Kept out
// of line, so that plain texts need neither its registers nor its frame.
[[gnu::noinline]] Ext ParseOtherNumber(std::string_view text, char decimalSeparator) {
    std::string_view rest = text;
    const bool negative = !rest.empty() && rest[0] == '-';
    if (!rest.empty() && (negative || rest[0] == '+'))
        rest.remove_prefix(1);
    std::size_t at = ExponentAt(rest);
    if (const auto number = ReadPlainNumber(rest.substr(0, at), decimalSeparator)) {
        int exponent = 0;
        if (at != rest.size()) {
            ++at;
            bool negativeExponent = false;
            if (at != rest.size() && (rest[at] == '+' || rest[at] == '-'))
                negativeExponent = rest[at++] == '-';
            for (; at != rest.size() && IsDigit(rest[at]) && exponent < kExponentDigitLimit; ++at)
                exponent = exponent * 10 + (rest[at] - '0');
            if (negativeExponent)
                exponent = -exponent;
        }
        if (at == rest.size()) {  // else no number, which the general way reports
            const int power10 = number->power10 + exponent;
            std::optional<Ext> magnitude;
            if (power10 >= -kMaxExactPow10 && power10 <= kMaxExactPow10)
                magnitude = ScaleExactly(number->integer, power10);
            else if (number->integer == 0)
                magnitude = Ext();
            else
                magnitude = NearestExtendedFast(number->integer, power10);
            if (magnitude)
                return negative ? -*magnitude : *magnitude;
        }
    }
    return ParseGeneralNumber(text, decimalSeparator);
}

// Any text but a plain number of up to eight bytes: a longer plain number, else the ways above.
// Out of line, so that the short texts need neither its registers nor its frame.
[[gnu::noinline]] Ext ParseLongOrOtherNumber(std::string_view text, char decimalSeparator) {
    if (text.size() > kShortText) {
        if (const auto number = ReadLongPlainNumber(text, decimalSeparator))
            return ScaleExactly(number->integer, number->power10);
    }
    return ParseOtherNumber(text, decimalSeparator);
}

}  // namespace

Ext ParseNumber(std::string_view text, char decimalSeparator) {
    if (text.size() - 1 < kShortText) {  // 1 to 8 bytes
        if (const auto number = ReadShortPlainNumber(text, decimalSeparator))
            return ScaleExactly(number->integer, number->power10);
    }
    return ParseLongOrOtherNumber(text, decimalSeparator);
}

namespace {

constexpr std::uint64_t kTen16 = kTen8 * kTen8;

// The 18 digits of a value rounded to `kept` places (0 to 18), half away from zero on the 18
// digits: `places` the kept places as one integer, the value places * 10^(exponent + 1 - kept), and
// `digits18` the same written back as 18 places, the value digits18 * 10^(exponent - 17). Zero when
// nothing is kept; a carry out of the first digit raises the exponent and gives 10^17 (and
// 10^(kept - 1) places where one is kept). Inlined so that a constant count turns the divisions
// into multiplications, and the form that is not used goes.
struct RoundedDigits {
    std::uint64_t places;
    std::uint64_t digits18;
    int exponent;
};

[[gnu::always_inline]] inline RoundedDigits RoundTo(const DecimalDigits18& decimal, int kept) {
    const std::uint64_t divisor = kPow10Int[18 - kept];
    const std::uint64_t places = (decimal.digits + divisor / 2) / divisor;
    if (places == kPow10Int[kept])  // 99..9 carried into one more digit
        return {kPow10Int[kept] / 10, kPow10Int[17], decimal.exponent + 1};
    return {places, places * divisor, decimal.exponent};
}

constexpr std::array<char, 200> kDigitPairs = [] {
    std::array<char, 200> pairs{};
    for (int i = 0; i < 100; ++i) {
        pairs[2 * i] = static_cast<char>('0' + i / 10);
        pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

// The 18 digits of `value` (10^17 <= value < 10^18) into `out`, zeros up to out[31] after them;
// returns the count up to the last nonzero digit.
int WriteEighteenDigits(char* out, std::uint64_t value) {
    using namespace digit_blocks;
    const std::uint64_t top = value / kTen16;  // 10..99
    const sixteen_digit_chars::DigitChars rest(value % kTen16);
    std::memcpy(out, &kDigitPairs[2 * top], 2);
    rest.Store(out + 2);
    Store(out + 18, kZeroChars);
    Store(out + 24, kZeroChars);
    if (const int restLength = rest.CountUpToLastNonzero(); restLength != 0)
        return 2 + restLength;
    return top % 10 == 0 ? 1 : 2;
}

// The digits of a value rounded to `kept` places as text from the first digit on, the dropped
// places written as '0' and zeros after them, with `length` up to the last nonzero digit (0 when
// nothing is kept).
struct KeptDigits {
    char text[32];  // 18 places and zeros: room to copy 24 bytes from the first
    int length;
    int exponent;
};

[[gnu::always_inline]] inline KeptDigits KeptDigitsOf(const DecimalDigits18& decimal, int kept) {
    const RoundedDigits rounded = RoundTo(decimal, kept);
    KeptDigits result;
    result.length = rounded.digits18 == 0 ? 0 : WriteEighteenDigits(result.text, rounded.digits18);
    result.exponent = rounded.exponent;
    return result;
}

// The general form's 15 places as characters and a '0' after the last place, with `length` up to
// the last nonzero digit. They go into the text straight from the registers: stored as digits
// first and copied from there, the copy's wide load of bytes just stored in smaller parts waited
// until those stores were done.
constexpr int kGeneralPlaces = 15;

struct GeneralDigits {
    sixteen_digit_chars::DigitChars chars;
    int length;
    RoundedDigits rounded;
};

[[gnu::always_inline]] inline GeneralDigits GeneralDigitsOf(const DecimalDigits18& decimal) {
    const RoundedDigits rounded = RoundTo(decimal, kGeneralPlaces);
    const sixteen_digit_chars::DigitChars chars(rounded.places * 10);  // the places and one zero
    return {chars, chars.CountUpToLastNonzero(), rounded};
}

// Number of decimal digits of `value` (1 for 0).
int DigitCount(std::uint64_t value) {
    const int bits = 64 - std::countl_zero(value | 1);
    const int estimate = (bits * 1233) >> 12;  // bits * log10(2), never above the count
    return estimate + (value >= kPow10Int[estimate] ? 1 : 0);
}

// Decimal digits of `value` into `out`, written from the end two at a time; returns the count.
int WriteUnsigned(char* out, std::uint64_t value) {
    const int length = DigitCount(value);
    char* p = out + length;
    while (value >= 100) {
        p -= 2;
        std::memcpy(p, &kDigitPairs[2 * (value % 100)], 2);
        value /= 100;
    }
    if (value >= 10) {
        p -= 2;
        std::memcpy(p, &kDigitPairs[2 * value], 2);
    } else {
        *--p = static_cast<char>('0' + value);
    }
    return length;
}

// The text of one number, built in place: at most a sign, 18 digits, a separator, a few zeros
// and an exponent of "E-4951". Digits and zeros go in as whole blocks of up to 24 bytes that may
// reach past the text's end: up to 33 bytes (the general form's places after the separator
// stored in blocks, 16 bytes from byte 17).
static_assert(std::tuple_size_v<NumberBuffer> >= 33);
class NumberWriter {
public:
    explicit NumberWriter(NumberBuffer& buffer) : text_(buffer.data()) {}
    void Put(char c) { text_[length_++] = c; }
    void Put(const char* digits, int count) {
        std::memcpy(text_ + length_, digits, static_cast<std::size_t>(count));
        length_ += count;
    }
    // The first `count` of the kBlock bytes from `digits`, copied whole: the buffer has room.
    template <int kBlock>
    void PutPrefix(const char* digits, int count) {
        std::memcpy(text_ + length_, digits, kBlock);
        length_ += count;
    }
    // The first `count` of sixteen digit characters, stored whole.
    void PutChars(sixteen_digit_chars::DigitChars chars, int count) {
        chars.Store(text_ + length_);
        length_ += count;
    }
    // The first `count` of the first `integerCount` (1 to 15) digit characters, then the separator
    // and the rest of the `count` where there are more: stored whole.
    void PutCharsWithSeparator(sixteen_digit_chars::DigitChars chars, int integerCount, int count,
                               char separator) {
        chars.StoreWithSeparator(text_ + length_, integerCount, separator);
        length_ += count > integerCount ? count + 1 : integerCount;
    }
    // Up to eight zeros: eight are written, `count` of them kept.
    void PutZeros(int count) {
        std::memcpy(text_ + length_, "00000000", 8);
        length_ += count;
    }
    // E[-]x with at least `minDigits` digits.
    void PutExponent(int exponent, int minDigits) {
        Put('E');
        if (exponent < 0)
            Put('-');
        const auto magnitude = static_cast<std::uint64_t>(std::abs(exponent));
        PutZeros(std::max(0, minDigits - DigitCount(magnitude)));
        length_ += WriteUnsigned(text_ + length_, magnitude);
    }
    std::string_view Text() const { return {text_, static_cast<std::size_t>(length_)}; }

private:
    char* text_;
    int length_ = 0;
};

// The general form of a nonzero value from its 15 kept digits.
[[gnu::always_inline]] inline std::string_view WriteGeneral(NumberBuffer& buffer, const GeneralDigits& digits,
                                                            bool negative, char decimalSeparator) {
    NumberWriter out(buffer);
    if (negative)
        out.Put('-');
    const int e = digits.rounded.exponent + 1;  // value = 0.d1d2... * 10^e
    if (e < -3 || e > 15) {
        out.PutCharsWithSeparator(digits.chars, 1, digits.length, decimalSeparator);
        out.PutExponent(digits.rounded.exponent, 1);
    } else if (e >= 1) {  // the places up to the separator, zeros included
        out.PutCharsWithSeparator(digits.chars, e, digits.length, decimalSeparator);
    } else {
        out.Put('0');
        out.Put(decimalSeparator);
        out.PutZeros(-e);
        out.PutChars(digits.chars, digits.length);
    }
    return out.Text();
}

// The general form of a nonzero value from its 18 digits, with the value its text reads back as.
// kUsualMagnitude: a value of the binade table, whose power of ten below is always exact.
template <bool kUsualMagnitude>
[[gnu::always_inline]] inline GeneralForm GeneralFormOf(NumberBuffer& buffer, const DecimalDigits18& decimal,
                                                        char decimalSeparator) {
    const GeneralDigits digits = GeneralDigitsOf(decimal);
    // The text stands for places * 10^(exponent - 14) exactly, and reading it gives the nearest
    // extended value to that: where the power of ten is exact, one rounding finds it directly.
    // That before the text, so that the places need no register while it is written.
    const int power10 = digits.rounded.exponent + 1 - kGeneralPlaces;
    if (!kUsualMagnitude && (power10 < -kMaxExactPow10 || power10 > kMaxExactPow10)) {
        const std::string_view text = WriteGeneral(buffer, digits, decimal.negative, decimalSeparator);
        return {text, ParseNumber(text, decimalSeparator)};
    }
    const Ext magnitude = ScaleExactly(digits.rounded.places, power10);
    const Ext value = decimal.negative ? -magnitude : magnitude;
    return {WriteGeneral(buffer, digits, decimal.negative, decimalSeparator), value};
}

// The power above for the binade table's values, their decimal exponent plus one where the places
// carry into a new digit, less 14: always one of the exact powers.
static_assert(kFirstScaledExponent + 1 - kGeneralPlaces >= -kMaxExactPow10 &&
              kLastScaledExponent + 1 + 1 - kGeneralPlaces <= kMaxExactPow10);

// FormatGeneralWithValue for zero and the values beyond the usual magnitudes, out of line.
[[gnu::noinline]] GeneralForm GeneralFormOfOtherMagnitude(NumberBuffer& buffer, SoftExtended bits,
                                                          char decimalSeparator) {
    if (SoftIsZero(bits)) {
        buffer[0] = '0';
        return {{buffer.data(), 1}, Ext()};
    }
    return GeneralFormOf<false>(buffer, ToDecimalDigits18OtherMagnitude(bits), decimalSeparator);
}

}  // namespace

std::string_view FormatGeneralInto(NumberBuffer& buffer, Ext value, char decimalSeparator) {
    if (value.isZero()) {
        buffer[0] = '0';
        return {buffer.data(), 1};
    }
    const DecimalDigits18 decimal = ToDecimalDigits18(value);
    return WriteGeneral(buffer, GeneralDigitsOf(decimal), decimal.negative, decimalSeparator);
}

GeneralForm FormatGeneralWithValue(NumberBuffer& buffer, Ext value, char decimalSeparator) {
    // The bits read once: on the x87 path each reading goes through memory.
    const SoftExtended bits = value.bits();
    if (const auto decimal = ToDecimalDigits18OfUsualMagnitude(bits)) [[likely]]
        return GeneralFormOf<true>(buffer, *decimal, decimalSeparator);
    return GeneralFormOfOtherMagnitude(buffer, bits, decimalSeparator);
}

std::string_view FormatFixed4Into(NumberBuffer& buffer, Ext value, char decimalSeparator) {
    NumberWriter out(buffer);
    const DecimalDigits18 decimal = value.isZero() ? DecimalDigits18{0, 0, false} : ToDecimalDigits18(value);
    if (decimal.digits != 0 && decimal.exponent >= 18) {  // too large for the fixed form
        const KeptDigits digits = KeptDigitsOf(decimal, 18);
        if (decimal.negative)
            out.Put('-');
        out.Put(digits.text[0]);
        if (digits.length > 1) {
            out.Put(decimalSeparator);
            out.Put(digits.text + 1, digits.length - 1);
        }
        out.PutExponent(digits.exponent, 4);
        return out.Text();
    }
    // Keep the digits up to the fourth decimal place: exponent + 5 of them, at most 18.
    const int kept = std::min(decimal.exponent + 5, 18);
    const KeptDigits digits = decimal.digits == 0 || kept < 0 ? KeptDigits{{}, 0, 0} : KeptDigitsOf(decimal, kept);
    if (digits.length == 0) {  // nothing up to the fourth decimal
        out.Put('0');
        out.Put(decimalSeparator);
        out.PutZeros(4);
        return out.Text();
    }
    if (decimal.negative)
        out.Put('-');
    const int integerLength = digits.exponent + 1;  // places before the separator, at most 18
    if (integerLength > 0) {
        out.PutPrefix<24>(digits.text, integerLength);
        out.Put(decimalSeparator);
        out.PutPrefix<4>(digits.text + integerLength, 4);
    } else {  // 0.0ddd down to 0.000d
        out.Put('0');
        out.Put(decimalSeparator);
        out.PutZeros(-integerLength);
        out.PutPrefix<4>(digits.text, 4 + integerLength);
    }
    return out.Text();
}

std::string FormatGeneral(Ext value, char decimalSeparator) {
    NumberBuffer buffer;
    return std::string(FormatGeneralInto(buffer, value, decimalSeparator));
}

std::string FormatFixed4(Ext value, char decimalSeparator) {
    NumberBuffer buffer;
    return std::string(FormatFixed4Into(buffer, value, decimalSeparator));
}

}  // namespace emission
