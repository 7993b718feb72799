#pragma once

#include <string>
#include <string_view>

namespace emission::batch {

// Converts text between two character sets of the system's converter, named as the C library
// names them ("UTF-8", "CP936"). A character that cannot be converted is replaced once: the
// replacement stands for its first byte and, in UTF-8 text, for the bytes that continue it.
// Throws std::runtime_error where the system has no such conversion, std::bad_alloc where memory
// runs short for it.
std::string ConvertCharacters(std::string_view text, const char* to, const char* from, std::string_view replacement);

}  // namespace emission::batch
