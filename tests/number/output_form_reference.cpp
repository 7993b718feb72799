/*
 * Turns a long double into text in two forms by working on its 18 significant decimal digits as
 * characters. Both formatters answer zero first, take the digits from EighteenDigits, shorten them
 * with RoundedTo, and then either read them back by power of ten through DigitAt or pass them to
 * Scientific. The sign stays apart from the digits and goes in front at the end.
 */
#include "output_form_reference.h"

#include <cstdlib>

#include "c_library_digits.h"

namespace emission::reference {

namespace {

// A nonzero value's digits as text, the first at 10^exponent; empty when nothing is kept.
struct DigitText {
    std::string digits;
    int exponent;
};

DigitText EighteenDigits(long double value) {
    const DecimalDigits18 decimal = ToDecimalDigits18Reference(value);
    return {std::to_string(decimal.digits), decimal.exponent};
}

// The first `kept` digits (0..18), half away from zero on the rest; trailing zeros dropped.
DigitText RoundedTo(DigitText number, int kept) {
    // With no digit beyond the kept ones there is nothing to round, and the lookup below would
    // have no digit to read.
    if (kept < static_cast<int>(number.digits.size())) {
        const bool up = number.digits[static_cast<std::size_t>(kept)] >= '5';
        number.digits.resize(static_cast<std::size_t>(kept));
        if (up) {
            int i = kept - 1;
            for (; i >= 0 && number.digits[static_cast<std::size_t>(i)] == '9'; --i)
                number.digits[static_cast<std::size_t>(i)] = '0';
            if (i >= 0) {
                ++number.digits[static_cast<std::size_t>(i)];
            } else {
                // Reached when every kept digit was a 9 or none was kept: "9995" kept to 3 becomes
                // "000", then "1000" one power higher, and the zeros are dropped below to leave
                // "1".
                number.digits.insert(number.digits.begin(), '1');
                ++number.exponent;
            }
        }
    }
    while (!number.digits.empty() && number.digits.back() == '0')
        number.digits.pop_back();
    return number;
}

std::string Scientific(const DigitText& number, char separator, int minExponentDigits) {
    std::string text(1, number.digits[0]);
    if (number.digits.size() > 1)
        text += separator + number.digits.substr(1);
    std::string exponent = std::to_string(std::abs(number.exponent));
    if (static_cast<int>(exponent.size()) < minExponentDigits)
        exponent.insert(0, static_cast<std::size_t>(minExponentDigits) - exponent.size(), '0');
    return text + 'E' + (number.exponent < 0 ? "-" : "") + exponent;
}

// The digit at 10^place of a number, '0' where it has none.
char DigitAt(const DigitText& number, int place) {
    // For 12.3, digits "123" with exponent 1, place -1 gives index 2, the '3', and place -2 gives
    // index 3, past the end.
    const int index = number.exponent - place;
    return index >= 0 && index < static_cast<int>(number.digits.size()) ? number.digits[static_cast<std::size_t>(index)]
                                                                          : '0';
}

}  // namespace

std::string FormatGeneralByDigitText(long double value, char separator) {
    if (value == 0)
        return "0";
    const std::string sign = std::signbit(value) ? "-" : "";
    // Rounding comes before the choice of form because a carry can raise the exponent:
    // 999999999999999.9 becomes 1 at exponent 15 and so prints as "1E15".
    const DigitText number = RoundedTo(EighteenDigits(value), 15);
    if (number.exponent < -4 || number.exponent > 14)
        return sign + Scientific(number, separator, 1);
    std::string text;
    for (int place = std::max(number.exponent, 0); place >= 0; --place)
        text += DigitAt(number, place);
    // Place of the last digit kept: "125" with exponent 0 ends at place -2, which gives two
    // decimals, 1.25.
    const int lastPlace = number.exponent - static_cast<int>(number.digits.size()) + 1;
    if (lastPlace < 0) {
        text += separator;
        for (int place = -1; place >= lastPlace; --place)
            text += DigitAt(number, place);
    }
    return sign + text;
}

std::string FormatFixed4ByDigitText(long double value, char separator) {
    if (value == 0)
        return std::string("0") + separator + "0000";
    const std::string sign = std::signbit(value) ? "-" : "";
    const DigitText digits = EighteenDigits(value);
    if (digits.exponent >= 18)
        return sign + Scientific(RoundedTo(digits, 18), separator, 4);
    // The exponent + 1 digits before the separator plus four after it: 12.34567 has exponent 1,
    // keeps 6 digits and gives 12.3457.
    const int kept = std::min(digits.exponent + 5, 18);
    // At exponent -5 no digit is kept, yet 0.00006 still rounds up to 0.0001. Below that the value
    // is under a tenth of the last decimal, and a negative count must not reach RoundedTo.
    const DigitText number = kept < 0 ? DigitText{"", 0} : RoundedTo(digits, kept);
    // A value that rounds away to nothing loses its sign too.
    if (number.digits.empty())
        return std::string("0") + separator + "0000";
    std::string text;
    for (int place = std::max(number.exponent, 0); place >= 0; --place)
        text += DigitAt(number, place);
    text += separator;
    for (int place = -1; place >= -4; --place)
        text += DigitAt(number, place);
    return sign + text;
}

}  // namespace emission::reference
