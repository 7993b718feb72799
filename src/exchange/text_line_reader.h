#pragma once

#include <istream>
#include <streambuf>
#include <string>
#include <string_view>

#include "exchange/peekable_stream_buffer.h"

namespace emission {

// Cuts an 8-bit text stream into lines, one at a time, reading no further than the line asked for.
// A line ends at CR LF, at a CR alone or at an LF alone, and the break belongs to no line; LF CR
// is two breaks with an empty line between them. The text after the last break is a last line,
// but a break at the very end adds no empty line. A NUL byte ends the text.
// A read error of the stream passes to the caller as the stream's exception. A PeekableStreamBuffer
// is searched a block of buffered bytes at a time; any other stream buffer gives its bytes one by
// one.
class TextLineReader {
public:
    explicit TextLineReader(std::streambuf* buffer)
        : buffer_(buffer), peekable_(dynamic_cast<PeekableStreamBuffer*>(buffer)) {}
    explicit TextLineReader(std::istream& in) : TextLineReader(in.rdbuf()) {}

    // Appends the next line without its break to `text`; false, with `text` as it was, once the
    // text has ended.
    bool appendNext(std::string& text);
    // Passes over the next line without keeping it; false once the text has ended.
    bool skip();

private:
    bool advance(std::string* line);
    std::string_view peek() const;

    std::streambuf* buffer_;
    PeekableStreamBuffer* peekable_;  // the same buffer where it shows its bytes, else null
    bool ended_ = false;
};

}  // namespace emission
