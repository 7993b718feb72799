#include "number/exact_decimal.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <vector>

#include "number/extended_layout.h"

namespace emission {

namespace {

constexpr std::uint64_t kTen17 = 100000000000000000ULL;
constexpr std::uint64_t kTen18 = 1000000000000000000ULL;
constexpr std::uint64_t kTen19 = 10000000000000000000ULL;

// Beyond these decimal exponents a value is out of range or rounds to zero, whatever the
// rounding of the estimate below.
constexpr double kMaxDecimalExponent = 4934;
constexpr double kMinDecimalExponent = -4953;

std::uint64_t Pow10(int exponent) {
    std::uint64_t power = 1;
    for (int i = 0; i < exponent; ++i)
        power *= 10;
    return power;
}

// A non-negative integer of any size, least significant word first, and whether anything was
// lost below it on the way (for rounding).
class BigInteger {
public:
    explicit BigInteger(std::uint64_t value) {
        if (value != 0)
            words_.push_back(value);
    }

    bool sticky() const { return sticky_; }

    void MultiplyAdd(std::uint64_t factor, std::uint64_t addend) {
        UInt128 carry = addend;
        for (std::uint64_t& word : words_) {
            const UInt128 product = static_cast<UInt128>(word) * factor + carry;
            word = Low64(product);
            carry = product >> 64;
        }
        if (carry != 0)
            words_.push_back(Low64(carry));
    }

    void MultiplyByPow10(std::int64_t exponent) {
        for (; exponent >= 19; exponent -= 19)
            MultiplyAdd(kTen19, 0);
        MultiplyAdd(Pow10(static_cast<int>(exponent)), 0);
    }

    // Floor division; a nonzero remainder sets the sticky flag.
    void DivideBy(std::uint64_t divisor) {
        UInt128 remainder = 0;
        for (auto word = words_.rbegin(); word != words_.rend(); ++word) {
            const UInt128 current = Join128(Low64(remainder), *word);
            *word = Low64(current / divisor);
            remainder = current % divisor;
        }
        sticky_ |= remainder != 0;
        Trim();
    }

    void DivideByPow10(std::int64_t exponent) {
        for (; exponent >= 19; exponent -= 19)
            DivideBy(kTen19);
        DivideBy(Pow10(static_cast<int>(exponent)));
    }

    void ShiftLeft(std::int64_t bits) {
        if (words_.empty() || bits == 0)
            return;
        const auto wordShift = static_cast<std::size_t>(bits / 64);
        const int bitShift = static_cast<int>(bits % 64);
        words_.push_back(0);
        if (bitShift != 0) {
            for (std::size_t i = words_.size() - 1; i > 0; --i)
                words_[i] = (words_[i] << bitShift) | (words_[i - 1] >> (64 - bitShift));
            words_[0] <<= bitShift;
        }
        words_.insert(words_.begin(), wordShift, 0);
        Trim();
    }

    // Floor of the shift; bits shifted out set the sticky flag.
    void ShiftRight(std::int64_t bits) {
        const auto wordShift = static_cast<std::size_t>(bits / 64);
        const int bitShift = static_cast<int>(bits % 64);
        if (wordShift >= words_.size()) {
            sticky_ |= !words_.empty();
            words_.clear();
            return;
        }
        for (std::size_t i = 0; i < wordShift; ++i)
            sticky_ |= words_[i] != 0;
        words_.erase(words_.begin(), words_.begin() + static_cast<std::ptrdiff_t>(wordShift));
        if (bitShift != 0) {
            sticky_ |= (words_[0] & ((std::uint64_t{1} << bitShift) - 1)) != 0;
            for (std::size_t i = 0; i + 1 < words_.size(); ++i)
                words_[i] = (words_[i] >> bitShift) | (words_[i + 1] << (64 - bitShift));
            words_.back() >>= bitShift;
        }
        Trim();
    }

    std::int64_t BitLength() const {
        if (words_.empty())
            return 0;
        return 64 * static_cast<std::int64_t>(words_.size() - 1) + 64 - std::countl_zero(words_.back());
    }

    std::uint64_t Word(std::size_t index) const { return index < words_.size() ? words_[index] : 0; }

private:
    void Trim() {
        while (!words_.empty() && words_.back() == 0)
            words_.pop_back();
    }

    std::vector<std::uint64_t> words_;
    bool sticky_ = false;
};

// significand * 2^exponent * 10^scale as an integer, cut and rounded (ties to even).
struct ScaledInteger {
    std::uint64_t cut;
    UInt128 rounded;  // up to 2^64
};

// The value scaled to an integer, or nothing when it needs more than 64 bits.
std::optional<ScaledInteger> ScaleToInteger(const UnpackedExtended& v, int scale) {
    BigInteger number(v.significand);
    if (scale > 0)
        number.MultiplyByPow10(scale);
    number.ShiftLeft(std::max(v.exponent, 0) + 1);  // one more bit: the half
    if (scale < 0)
        number.DivideByPow10(-scale);
    if (v.exponent < 0)
        number.ShiftRight(-v.exponent);
    if (number.BitLength() > 65)
        return std::nullopt;
    const UInt128 twice = Join128(number.Word(1), number.Word(0));
    const UInt128 cut = twice >> 1;
    const bool up = (twice & 1) != 0 && (number.sticky() || (cut & 1) != 0);
    return ScaledInteger{static_cast<std::uint64_t>(cut), cut + (up ? 1 : 0)};
}

}  // namespace

DecimalDigits18 ToDecimalDigits18Exact(Ext value) {
    const UnpackedExtended v = Unpack(value.bits());
    // An estimate of floor(log10 |value|), corrected below when it is one off.
    int exponent = static_cast<int>(
        std::floor(std::log10(static_cast<double>(v.significand)) + v.exponent * 0.30102999566398120));
    // The exponent is decided on the value cut to an integer, not on the rounded one: just below a
    // power of ten, an estimate one too high would otherwise round to 18 digits one place early.
    for (;;) {
        const auto scaled = ScaleToInteger(v, 17 - exponent);
        if (!scaled || scaled->cut >= kTen18)
            ++exponent;
        else if (scaled->cut < kTen17)
            --exponent;
        else if (scaled->rounded == kTen18)  // 99..9.5 and more carries into a nineteenth digit
            return {kTen17, exponent + 1, v.negative};
        else
            return {static_cast<std::uint64_t>(scaled->rounded), exponent, v.negative};
    }
}

std::optional<Ext> NearestExtendedExact(std::uint64_t significand, int power2, std::int64_t power10) {
    const double decimalExponent = std::log10(static_cast<double>(significand)) +
                                   power2 * 0.30102999566398120 + static_cast<double>(power10);
    if (decimalExponent > kMaxDecimalExponent)
        return std::nullopt;
    if (decimalExponent < kMinDecimalExponent)
        return Ext();
    BigInteger number(significand);
    std::int64_t binaryExponent = power2;
    if (power10 >= 0) {
        number.MultiplyByPow10(power10);
    } else {
        // Enough bits before the division for a quotient of at least 128 bits.
        const std::int64_t divisorBits = (-power10 * 108853) / 32768 + 1;  // > log2(10^-power10)
        const std::int64_t shift = std::max<std::int64_t>(0, divisorBits - number.BitLength() + 128);
        number.ShiftLeft(shift);
        number.DivideByPow10(-power10);
        binaryExponent -= shift;
    }
    // Keep the top 128 bits; the rest only tells whether anything is below them.
    const std::int64_t excess = std::max<std::int64_t>(0, number.BitLength() - 128);
    number.ShiftRight(excess);
    binaryExponent += excess;
    const SoftExtended rounded = SoftRound(false, number.Word(1), number.Word(0), static_cast<int>(binaryExponent),
                                           number.sticky());
    if (SoftIsInfinite(rounded))
        return std::nullopt;
    return Ext::fromBits(rounded);
}

}  // namespace emission
