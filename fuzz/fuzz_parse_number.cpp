// ParseNumber on any text, with '.' or ',' as the decimal separator (chosen by the first byte),
// against independent references:
// - a text it rejects lies outside the number grammar, or its value leaves the extended range;
// - a text it accepts is in the grammar, and its value is bit for bit that of the plain digit
//   loop, and, where the digits read as one integer stay below 2^64, that of the C library's
//   correctly rounded strtold on the same decimal number;
// - both output forms of that value are those worked out the plain way from the C library's digits,
//   and read back: the general form to a value that writes the same text again, and likewise the
//   fixed form.
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "number/number_text.h"
#include "number/x87_extended.h"
#include "number_text_reference.h"
#include "output_form_reference.h"

namespace {

using emission::reference::NumberTextParts;

[[noreturn]] void Fail(const char* what, std::string_view text, std::string_view detail) {
    std::fprintf(stderr, "%s\n  input:  \"%.*s\"\n  detail: %.*s\n", what, static_cast<int>(text.size()),
                 text.data(), static_cast<int>(detail.size()), detail.data());
    std::abort();
}

std::string Describe(long double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.25Le", value);
    return buffer;
}

// The references work in x87 long doubles; the number text in Ext, on either path.
long double ToX87(emission::Ext value) { return emission::X87FromBits(value.bits()); }
emission::Ext FromX87(long double value) { return emission::Ext::fromBits(emission::X87Bits(value)); }

bool SameValue(long double a, long double b) { return a == b && std::signbit(a) == std::signbit(b); }

// The decimal number of the parts as the C library reads it: sign, digits, exponent.
long double Strtold(const NumberTextParts& parts, bool& outOfRange) {
    const std::string text = (parts.negative ? "-" : "") + (parts.digits.empty() ? "0" : parts.digits) + "e" +
                             std::to_string(parts.power10);
    errno = 0;
    const long double value = std::strtold(text.c_str(), nullptr);
    outOfRange = errno == ERANGE && std::isinf(value);
    return value;
}

void CheckAgainstReferences(std::string_view text, char separator, const long double* parsed) {
    const auto parts = emission::reference::MatchNumberGrammar(text, separator);
    const auto expected = parts ? emission::reference::ReadByDigitLoop(*parts) : std::nullopt;
    if (!parsed) {
        if (expected)
            Fail("a number was rejected", text, Describe(*expected));
        return;
    }
    if (!parts)
        Fail("a text outside the grammar was read", text, Describe(*parsed));
    if (!expected)
        Fail("a value beyond the range was read", text, Describe(*parsed));
    if (!SameValue(*parsed, *expected))
        Fail("value differs from the digit loop", text, Describe(*parsed) + " instead of " + Describe(*expected));
    if (emission::reference::DigitsStayBelow2To64(parts->digits)) {
        bool outOfRange = false;
        const long double nearest = Strtold(*parts, outOfRange);
        if (outOfRange || !SameValue(*parsed, nearest))
            Fail("value is not the nearest one", text, Describe(*parsed) + " instead of " + Describe(nearest));
    }
}

// The written text is the reference's, reads back, and writing the value read back gives that
// text again.
template <typename Format, typename Reference>
void ExpectWrittenAndReadBack(Format format, Reference reference, long double value, char separator,
                              std::string_view input) {
    const std::string written = format(FromX87(value), separator);
    const std::string expected = reference(value, separator);
    if (written != expected)
        Fail("written text differs from the plain reference", input, written + " instead of " + expected);
    long double reread;
    try {
        reread = ToX87(emission::ParseNumber(written, separator));
    } catch (const emission::ConversionError&) {
        Fail("written text does not read back", input, written);
    }
    if (format(FromX87(reread), separator) != written)
        Fail("value read back writes another text", input, written);
}

// The value that comes with the general form is the one its text reads back as, sign included.
void ExpectGeneralFormValue(long double value, char separator, std::string_view input) {
    emission::NumberBuffer buffer;
    const emission::GeneralForm form = emission::FormatGeneralWithValue(buffer, FromX87(value), separator);
    const long double given = ToX87(form.value);
    const long double reread = ToX87(emission::ParseNumber(form.text, separator));
    if (given != reread || std::signbit(given) != std::signbit(reread))
        Fail("general form comes with another value than its text reads back as", input, std::string(form.text));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const char separator = data[0] % 2 == 0 ? '.' : ',';
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    long double value;
    try {
        value = ToX87(emission::ParseNumber(text, separator));
    } catch (const emission::ConversionError& error) {
        if (error.message() != "'" + std::string(text) + "' is not a valid floating point value")
            Fail("message does not name the whole text", text, error.message());
        CheckAgainstReferences(text, separator, nullptr);
        return 0;
    }
    CheckAgainstReferences(text, separator, &value);
    ExpectWrittenAndReadBack(emission::FormatGeneral, emission::reference::FormatGeneralByDigitText, value, separator,
                             text);
    ExpectGeneralFormValue(value, separator, text);
    // Eighteen digits of the largest value round up past it (1.18973149535723177E4932): the one
    // fixed-form text that lies beyond the range.
    if (std::fabs(value) != LDBL_MAX)
        ExpectWrittenAndReadBack(emission::FormatFixed4, emission::reference::FormatFixed4ByDigitText, value,
                                 separator, text);
    return 0;
}
