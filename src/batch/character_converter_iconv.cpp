#include "batch/character_converter.h"

#include <iconv.h>

#include <cerrno>
#include <new>
#include <stdexcept>

// The C library's converter (iconv).
namespace emission::batch {

namespace {

bool IsUtf8Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

// One conversion descriptor for one call.
std::string ConvertCharacters(std::string_view text, const char* to, const char* from, std::string_view replacement) {
    const bool fromUtf8 = std::string_view(from) == "UTF-8";
    const iconv_t converter = iconv_open(to, from);
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        if (errno == ENOMEM)  // the converter's tables could not be loaded
            throw std::bad_alloc();
        throw std::runtime_error(std::string("no conversion from ") + from + " to " + to);
    }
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

}  // namespace emission::batch
