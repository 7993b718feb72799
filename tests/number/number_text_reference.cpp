/*
 * Works out the value of a number text by plain steps, so that a faster parser can be compared
 * with it. MatchNumberGrammar takes the text apart from left to right, each helper removing what
 * it matched from the front of the rest. ReadByDigitLoop then turns the digits and the power of
 * ten into a long double, and DigitsStayBelow2To64 tells which digit strings are short enough for
 * the nearest value.
 */
#include "number_text_reference.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace emission::reference {

namespace {

constexpr std::string_view kDigits = "0123456789";

// The digits at the start of `rest`, taken off it.
std::string_view TakeDigits(std::string_view& rest) {
    // When only digits are left the search gives npos, which the minimum turns into the full
    // length.
    const std::size_t length = std::min(rest.find_first_not_of(kDigits), rest.size());
    const std::string_view taken = rest.substr(0, length);
    rest.remove_prefix(length);
    return taken;
}

// Where nothing matches, `taken` keeps its value, so callers preset it to '+' for a missing sign.
bool TakeChar(std::string_view& rest, std::string_view choices, char* taken = nullptr) {
    if (rest.empty() || choices.find(rest.front()) == std::string_view::npos)
        return false;
    if (taken)
        *taken = rest.front();
    rest.remove_prefix(1);
    return true;
}

}  // namespace

std::optional<NumberTextParts> MatchNumberGrammar(std::string_view text, char separator) {
    std::string_view rest = text;
    rest.remove_prefix(std::min(rest.find_first_not_of(' '), rest.size()));
    NumberTextParts parts;
    char sign = '+';
    TakeChar(rest, "+-", &sign);
    parts.negative = sign == '-';
    const std::string_view integer = TakeDigits(rest);
    const bool hasSeparator = TakeChar(rest, std::string_view(&separator, 1));
    const std::string_view fraction = hasSeparator ? TakeDigits(rest) : std::string_view();
    // A separator alone is enough: "." gives no digits and reads as zero, while "E5" is refused.
    if (integer.empty() && !hasSeparator)
        return std::nullopt;
    std::int64_t exponent = 0;
    if (TakeChar(rest, "Ee")) {
        char exponentSign = '+';
        TakeChar(rest, "+-", &exponentSign);
        for (const char digit : TakeDigits(rest)) {
            // The test comes before each digit: "0500" reaches 500 with its last digit and passes,
            // "5000" has one digit too many. The largest exponent is thus 4999.
            if (exponent >= 500)
                return std::nullopt;  // a digit after the exponent reached 500
            exponent = exponent * 10 + (digit - '0');
        }
        if (exponentSign == '-')
            exponent = -exponent;
    }
    if (rest.find_first_not_of(' ') != std::string_view::npos)
        return std::nullopt;
    parts.digits = std::string(integer) + std::string(fraction);
    // For "12.5E1" the digits are 125 and the power is 1 - 1 = 0.
    parts.power10 = exponent - static_cast<std::int64_t>(fraction.size());
    return parts;
}

bool DigitsStayBelow2To64(const std::string& digits) {
    const std::size_t first = std::min(digits.find_first_not_of('0'), digits.size());
    const std::string_view significant = std::string_view(digits).substr(first);
    constexpr std::string_view k2To64 = "18446744073709551616";
    // Without leading zeros, texts of equal length compare as their numbers do.
    return significant.size() < k2To64.size() ||
           (significant.size() == k2To64.size() && significant < k2To64);
}

std::optional<long double> ReadByDigitLoop(const NumberTextParts& parts) {
    long double value = 0.0L;
    for (const char digit : parts.digits) {
        // Two separate statements, because each rounds on its own once the value outgrows the
        // 64-bit significand.
        value = value * 10.0L;
        value = value + static_cast<long double>(digit - '0');
    }
    // Digits that overflow are refused here, even where a negative exponent would bring the value
    // back into range.
    if (std::isinf(value))
        return std::nullopt;
    const std::int64_t power = parts.power10 < 0 ? -parts.power10 : parts.power10;
    if (value == 0.0L) {
        // zero whatever the power
    } else if (power <= 27) {
        // 10^27 is 5^27 times a power of two, and 5^27 fits in 64 bits, so the scale is exact and
        // only the last operation rounds.
        long double scale = 1.0L;
        for (std::int64_t i = 0; i < power; ++i)
            scale = scale * 10.0L;
        value = parts.power10 < 0 ? value / scale : value * scale;
    } else {
        // The running value is an integer here: below 2^64 exactly so, above it by its size.
        std::vector<char> text(5100);  // up to 4933 digits, "e" and the power
        std::snprintf(text.data(), text.size(), "%.0Lfe%lld", value, static_cast<long long>(parts.power10));
        value = std::strtold(text.data(), nullptr);
    }
    if (std::isinf(value))
        return std::nullopt;
    // The sign comes last, so "-0" gives a negative zero.
    return parts.negative ? -value : value;
}

}  // namespace emission::reference
