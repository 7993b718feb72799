// ParseNumber on any text, with '.' or ',' as the decimal separator (chosen by the first byte).
// A text that reads as a number must give a finite value, and both output forms of that value
// must read back: the general form to a value that writes the same text again, and likewise
// the fixed form.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "sheets/number_text.h"

namespace {

[[noreturn]] void Fail(const char* what, std::string_view text, std::string_view written) {
    std::fprintf(stderr, "%s\n  input:   \"%.*s\"\n  written: \"%.*s\"\n", what, static_cast<int>(text.size()),
                 text.data(), static_cast<int>(written.size()), written.data());
    std::abort();
}

// The written text reads back, and writing the value read back gives that text again.
template <typename Format>
void ExpectReadsBack(Format format, emission::Ext value, char separator, std::string_view input) {
    const std::string written = format(value, separator);
    emission::Ext reread;
    try {
        reread = emission::ParseNumber(written, separator);
    } catch (const emission::ConversionError&) {
        Fail("written text does not read back", input, written);
    }
    if (format(reread, separator) != written)
        Fail("value read back writes another text", input, written);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const char separator = data[0] % 2 == 0 ? '.' : ',';
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    emission::Ext value;
    try {
        value = emission::ParseNumber(text, separator);
    } catch (const emission::ConversionError&) {
        return 0;
    }
    const emission::SoftExtended bits = value.Bits();
    if ((bits.signExponent & 0x7fff) == 0x7fff)
        Fail("value read is not finite", text, "");
    ExpectReadsBack(emission::FormatGeneral, value, separator, text);
    // Eighteen digits of the largest value round up past it (1.18973149535723177E4932): the one
    // fixed-form text that lies beyond the range.
    const bool largest = (bits.signExponent & 0x7fff) == 0x7ffe && bits.significand == ~std::uint64_t{0};
    if (!largest)
        ExpectReadsBack(emission::FormatFixed4, value, separator, text);
    return 0;
}
