#include "batch/gbk_conversion.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>

namespace emission::batch {

namespace {

// Code page 936 with the euro sign at 0x80, as the window's converter reads it.
constexpr const char* kGbk = "CP936";
constexpr std::string_view kReplacementUtf8 = "\xEF\xBF\xBD";

bool IsAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool IsUtf8Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// One conversion descriptor for one call. A character that cannot be converted is replaced once:
// the replacement stands for its first byte and, in UTF-8 text, for the bytes that continue it.
std::string Convert(std::string_view text, const char* to, const char* from, std::string_view replacement) {
    const bool fromUtf8 = std::string_view(from) == "UTF-8";
    const iconv_t converter = iconv_open(to, from);
    if (converter == reinterpret_cast<iconv_t>(-1))
        throw std::runtime_error(std::string("no conversion from ") + from + " to " + to);
    std::string converted;
    char* in = const_cast<char*>(text.data());
    std::size_t inLeft = text.size();
    char buffer[256];
    while (inLeft > 0) {
        char* out = buffer;
        std::size_t outLeft = sizeof buffer;
        const std::size_t result = iconv(converter, &in, &inLeft, &out, &outLeft);
        converted.append(buffer, out);
        if (result == static_cast<std::size_t>(-1) && errno != E2BIG) {
            // EILSEQ or EINVAL: a byte that starts no character here, or a character cut short.
            converted.append(replacement);
            do {
                ++in;
                --inLeft;
            } while (fromUtf8 && inLeft > 0 && IsUtf8Continuation(*in));
            iconv(converter, nullptr, nullptr, nullptr, nullptr);
        }
    }
    iconv_close(converter);
    return converted;
}

}  // namespace

std::string GbkFrom(std::string_view text, const char* characterSet) {
    if (IsAscii(text))
        return std::string(text);
    return Convert(text, kGbk, characterSet, "?");
}

std::string Utf8FromGbk(std::string_view gbk) {
    if (IsAscii(gbk))
        return std::string(gbk);
    return Convert(gbk, "UTF-8", kGbk, kReplacementUtf8);
}

std::string Utf8MessageFromGbk(std::string_view gbk) {
    try {
        return Utf8FromGbk(gbk);
    } catch (const std::runtime_error&) {  // no converter, e.g. when no file can be opened
        std::string message(gbk);
        std::replace_if(message.begin(), message.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }, '?');
        return message;
    }
}

}  // namespace emission::batch
