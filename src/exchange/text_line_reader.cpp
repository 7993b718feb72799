#include "exchange/text_line_reader.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace emission {

namespace {

using Traits = std::streambuf::traits_type;

constexpr char kCr = '\r';
constexpr char kLf = '\n';

// The bytes searched at a time. A text whose lines end at a CR alone holds no LF, and the search
// for one stops here instead of running through the whole buffered text for every line. It also
// keeps each step within what a stream buffer can be moved on by at once.
constexpr int kSearchSpan = 4096;

// The unread part of any stream buffer's get area. A stream buffer keeps its get area to itself;
// pointers to its own member functions, taken through this derived class, reach it, so that lines
// are searched in blocks rather than with a call per byte.
struct GetArea : std::streambuf {
    static constexpr char* (std::streambuf::*kNext)() const = &GetArea::gptr;
    static constexpr char* (std::streambuf::*kEnd)() const = &GetArea::egptr;
    static constexpr void (std::streambuf::*kBump)(int) = &GetArea::gbump;

    static std::string_view Unread(std::streambuf& buffer) {
        const char* next = (buffer.*kNext)();
        const std::size_t size = static_cast<std::size_t>((buffer.*kEnd)() - next);
        return {next, std::min(size, static_cast<std::size_t>(kSearchSpan))};
    }
};

// The position of the first CR, LF or NUL, or the size when there is none.
std::size_t FindLineStop(std::string_view bytes) {
    std::size_t stop = bytes.size();
    for (const char wanted : {kLf, kCr, '\0'}) {
        if (const void* found = std::memchr(bytes.data(), wanted, stop))
            stop = static_cast<std::size_t>(static_cast<const char*>(found) - bytes.data());
    }
    return stop;
}

}  // namespace

bool TextLineReader::appendNext(std::string& text) { return advance(&text); }

bool TextLineReader::skip() { return advance(nullptr); }

// Reads up to and including the next break. A line cut short by the end of the text counts only
// if it holds something: that is what keeps a final break from adding an empty line. The bytes
// are taken from the stream buffer's get area a block at a time; a buffer without a get area
// gives them one by one.
bool TextLineReader::advance(std::string* line) {
    if (ended_ || buffer_ == nullptr)
        return false;
    bool empty = true;
    for (;;) {
        std::string_view bytes = GetArea::Unread(*buffer_);
        char single = 0;
        if (bytes.empty()) {
            const Traits::int_type ch = buffer_->sgetc();  // refills the get area
            if (Traits::eq_int_type(ch, Traits::eof())) {
                ended_ = true;
                return !empty;
            }
            bytes = GetArea::Unread(*buffer_);
            if (bytes.empty()) {
                single = Traits::to_char_type(ch);
                bytes = std::string_view(&single, 1);
            }
        }
        const bool buffered = bytes.data() != &single;
        const std::size_t stop = FindLineStop(bytes);
        if (line != nullptr)
            line->append(bytes.data(), stop);
        empty = empty && stop == 0;
        // Takes the text up to and including the stop.
        const std::size_t taken = std::min(stop + 1, bytes.size());
        if (buffered)
            (buffer_->*GetArea::kBump)(static_cast<int>(taken));
        else
            buffer_->sbumpc();
        if (stop == bytes.size())
            continue;
        const char ch = bytes[stop];
        if (ch == '\0') {
            ended_ = true;
            return !empty;
        }
        if (ch == kCr && Traits::eq_int_type(buffer_->sgetc(), Traits::to_int_type(kLf)))
            buffer_->sbumpc();
        return true;
    }
}

}  // namespace emission
