#pragma once

#include <string>

// The two output forms worked out the plain way, on the text of the C library's 18 significant
// digits, as a reference for FormatGeneral and FormatFixed4 in the tests.
namespace emission::reference {

// At most 15 significant digits, rounded half away from zero on the 18 digits, trailing zeros
// dropped: positional for 0.0001 <= |value| < 1E15, else "d.dddE-x".
std::string FormatGeneralByDigitText(long double value, char separator);

// Four decimals, rounded half away from zero on the 18 digits; from 1E18 on the 18 digits as
// "d.dddE0018" with at least four exponent digits.
std::string FormatFixed4ByDigitText(long double value, char separator);

}  // namespace emission::reference
