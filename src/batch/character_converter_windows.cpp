#include "batch/character_converter.h"

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string_view>

// Windows: the system's code page converters (MultiByteToWideChar, WideCharToMultiByte), strict
// for the whole text at once and, where that fails, character by character, so that only the
// characters that cannot be converted are replaced.
namespace emission::batch {

namespace {

// The code page of a character set named as the C library names it: "UTF-8", "CP<number>" or
// plain ASCII.
UINT CodePageOf(std::string_view characterSet) {
    if (characterSet == "UTF-8")
        return CP_UTF8;
    if (characterSet == "ANSI_X3.4-1968" || characterSet == "ASCII")
        return 20127;
    if (characterSet.starts_with("CP") && characterSet.size() > 2) {
        char* end = nullptr;
        const std::string digits(characterSet.substr(2));
        const unsigned long number = std::strtoul(digits.c_str(), &end, 10);
        if (*end == '\0' && IsValidCodePage(static_cast<UINT>(number)))
            return static_cast<UINT>(number);
    }
    throw std::runtime_error("no conversion for " + std::string(characterSet));
}

// The bytes of the character that starts the text: by the lead byte in UTF-8 and in the
// double-byte code pages, never more than the text holds.
std::size_t CharacterLength(std::string_view text, UINT codePage) {
    const auto lead = static_cast<unsigned char>(text.front());
    std::size_t length = 1;
    if (codePage == CP_UTF8)
        length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    else if (IsDBCSLeadByteEx(codePage, lead))
        length = 2;
    return std::min(length, text.size());
}

bool IsUtf8Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The text in UTF-16, or nothing where a byte of it is no character of the code page.
std::optional<std::wstring> Decode(std::string_view text, UINT codePage) {
    const int size = static_cast<int>(text.size());
    const int wide = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, text.data(), size, nullptr, 0);
    if (wide <= 0)
        return std::nullopt;
    std::wstring decoded(static_cast<std::size_t>(wide), L'\0');
    MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, text.data(), size, decoded.data(), wide);
    return decoded;
}

// UTF-16 text in the code page, or nothing where a character has no place in it.
std::optional<std::string> Encode(std::wstring_view text, UINT codePage) {
    const int size = static_cast<int>(text.size());
    // UTF-8 holds every character and takes neither flag nor default; the others must not
    // stand in a look-alike for a missing character.
    const DWORD flags = codePage == CP_UTF8 ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
    BOOL usedDefault = FALSE;
    BOOL* noDefault = codePage == CP_UTF8 ? nullptr : &usedDefault;
    const int bytes = WideCharToMultiByte(codePage, flags, text.data(), size, nullptr, 0, nullptr, noDefault);
    if (bytes <= 0 || usedDefault)
        return std::nullopt;
    std::string encoded(static_cast<std::size_t>(bytes), '\0');
    WideCharToMultiByte(codePage, flags, text.data(), size, encoded.data(), bytes, nullptr, nullptr);
    return encoded;
}

std::optional<std::string> Convert(std::string_view text, UINT to, UINT from) {
    const std::optional<std::wstring> wide = Decode(text, from);
    return wide ? Encode(*wide, to) : std::nullopt;
}

}  // namespace

std::string ConvertCharacters(std::string_view text, const char* to, const char* from, std::string_view replacement) {
    const UINT toPage = CodePageOf(to);
    const UINT fromPage = CodePageOf(from);
    if (text.empty())
        return {};
    if (std::optional<std::string> whole = Convert(text, toPage, fromPage))
        return *whole;
    std::string converted;
    while (!text.empty()) {
        const std::size_t length = CharacterLength(text, fromPage);
        if (std::optional<std::string> character = Convert(text.substr(0, length), toPage, fromPage)) {
            converted += *character;
            text.remove_prefix(length);
            continue;
        }
        converted += replacement;
        text.remove_prefix(1);
        while (fromPage == CP_UTF8 && !text.empty() && IsUtf8Continuation(text.front()))
            text.remove_prefix(1);
    }
    return converted;
}

}  // namespace emission::batch
