#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// What a number text stands for, worked out the slow and plain way, as a reference for
// ParseNumber in the tests and the fuzzer.
namespace emission::reference {

// A text that matches the number grammar, taken apart.
struct NumberTextParts {
    bool negative = false;
    std::string digits;        // the integer digits followed by the fraction digits
    std::int64_t power10 = 0;  // the exponent minus the number of fraction digits
};

// The parts of a text of the grammar: blanks, an optional sign, digits with an optional
// separator (at least one of the two), an optional exponent whose digits are read only while its
// value is below 500, blanks. Nothing for any other text.
std::optional<NumberTextParts> MatchNumberGrammar(std::string_view text, char separator);

// Whether the digits read as one integer stay below 2^64, where the value is the nearest one.
bool DigitsStayBelow2To64(const std::string& digits);

// The value by the reading rule: a plain digit loop in long double (times ten, plus the digit),
// then one multiplication or division by an exact power of ten up to 10^27, beyond that the
// C library's exact conversion of the running integer and the power; then the sign. Nothing
// when the running integer or the value leaves the extended range.
std::optional<long double> ReadByDigitLoop(const NumberTextParts& parts);

}  // namespace emission::reference
