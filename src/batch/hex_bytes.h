#pragma once

#include <string>
#include <string_view>

namespace emission::batch {

// The bytes as lower-case hex digits, two a byte: a text that no name, whatever bytes it holds,
// can be confused with another in.
inline std::string HexBytes(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(2 * bytes.size());
    for (const char c : bytes) {
        hex += kDigits[static_cast<unsigned char>(c) >> 4];
        hex += kDigits[static_cast<unsigned char>(c) & 0xF];
    }
    return hex;
}

}  // namespace emission::batch
