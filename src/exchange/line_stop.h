#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

namespace emission {

// The position of the first CR, LF or NUL in the bytes, where a line of a text stops (a NUL ends
// the whole text), or the size where there is none. One library search for each of the three,
// each stopping at the closest found so far.
inline std::size_t FindLineStop(std::string_view bytes) {
    std::size_t stop = bytes.size();
    for (const char wanted : {'\n', '\r', '\0'}) {
        if (const void* found = std::memchr(bytes.data(), wanted, stop))
            stop = static_cast<std::size_t>(static_cast<const char*>(found) - bytes.data());
    }
    return stop;
}

}  // namespace emission
