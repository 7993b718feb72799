#pragma once

#include <string>
#include <string_view>

namespace emission::batch {

// Conversions between the core's code page 936 texts and the texts of the command line and the
// output, through the system's converter. ASCII text passes unchanged without a conversion.

// Text in the given character set (named as the C library names it, such as "UTF-8") to code page
// 936; a character that code page 936 cannot hold, or a byte that is no character, becomes "?".
std::string GbkFrom(std::string_view text, const char* characterSet);

// Code page 936 to UTF-8; a byte that starts no character of code page 936 becomes U+FFFD.
std::string Utf8FromGbk(std::string_view gbk);

// A message for the output: Utf8FromGbk where the converter is at hand, else the text with every
// byte outside ASCII as "?", so that reporting one file's failure never fails in turn.
std::string Utf8MessageFromGbk(std::string_view gbk);

}  // namespace emission::batch
