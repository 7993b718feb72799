#pragma once

#include <array>
#include <string>
#include <string_view>

#include "number/extended.h"
#include "number/text_error.h"

namespace emission {

// A text that is no number, or whose value lies beyond the extended range.
// Message: "'<text>' is not a valid floating point value", with every byte of the text.
class ConversionError : public TextError {
public:
    explicit ConversionError(std::string_view text);
};

// Cell text to an extended value. Accepts blanks (spaces only) around an optionally signed
// decimal number with an optional exponent; the decimal separator is the given character.
// The value: all integer and fraction digits read in order as one integer, each digit a
// multiplication by ten and an addition in extended arithmetic, then scaled by ten to the power
// (exponent - fraction digits) with one rounding. While that integer stays below 2^64 this is the
// extended value nearest to the decimal number. Values too small for the format become subnormal
// or zero; a running integer or a value beyond the range is a ConversionError.
Ext ParseNumber(std::string_view text, char decimalSeparator = '.');

// At most 15 significant digits: positional for 0.0001 <= |v| < 1E15, else "d.dddE-x".
std::string FormatGeneral(Ext value, char decimalSeparator = '.');

// Exactly four decimals ("-12.3400"); values of 1E18 or more as "d.dddE0018".
std::string FormatFixed4(Ext value, char decimalSeparator = '.');

// Room for any text of the two forms; the Into variants write there without allocating and
// return the text, which lives as long as the buffer.
using NumberBuffer = std::array<char, 40>;
std::string_view FormatGeneralInto(NumberBuffer& buffer, Ext value, char decimalSeparator = '.');

// The general form of a value together with the value its text reads back as (ParseNumber of
// the text with the same separator), found from the digits instead of reading the text again.
struct GeneralForm {
    std::string_view text;  // lives as long as the buffer
    Ext value;
};
GeneralForm FormatGeneralWithValue(NumberBuffer& buffer, Ext value, char decimalSeparator = '.');
std::string_view FormatFixed4Into(NumberBuffer& buffer, Ext value, char decimalSeparator = '.');

}  // namespace emission
