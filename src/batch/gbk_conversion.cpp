#include "batch/gbk_conversion.h"

#include <algorithm>
#include <stdexcept>

#include "batch/character_converter.h"

namespace emission::batch {

namespace {

// Code page 936 with the euro sign at 0x80, as the window's converter reads it.
constexpr const char* kGbk = "CP936";
constexpr std::string_view kReplacementUtf8 = "\xEF\xBF\xBD";

bool IsAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

std::string GbkFrom(std::string_view text, const char* characterSet) {
    if (IsAscii(text))
        return std::string(text);
    return ConvertCharacters(text, kGbk, characterSet, "?");
}

std::string Utf8FromGbk(std::string_view gbk) {
    if (IsAscii(gbk))
        return std::string(gbk);
    return ConvertCharacters(gbk, "UTF-8", kGbk, kReplacementUtf8);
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
