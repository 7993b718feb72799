#pragma once

#include <cstddef>
#include <streambuf>
#include <string_view>

namespace emission {

// A stream buffer that shows its unread buffered bytes (the rest of its get area) to its readers,
// which std::streambuf keeps to itself: a reader can search them a block at a time and then take
// as many as it used, instead of calling for every byte. The bytes shown stay valid until the
// buffer is read or refilled.
class PeekableStreamBuffer : public std::streambuf {
public:
    std::string_view unread() const { return {gptr(), static_cast<std::size_t>(egptr() - gptr())}; }
    // Takes `count` bytes of those shown, at most unread().size().
    void consume(std::size_t count) { gbump(static_cast<int>(count)); }
};

}  // namespace emission
