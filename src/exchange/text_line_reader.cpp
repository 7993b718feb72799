#include "exchange/text_line_reader.h"

#include <algorithm>
#include <string_view>

#include "exchange/line_stop.h"

namespace emission {

namespace {

using Traits = std::streambuf::traits_type;

constexpr char kCr = '\r';
constexpr char kLf = '\n';

// The bytes searched at a time. A text whose lines end at a CR alone holds no LF, and the search
// for one stops here instead of running through the whole buffered text for every line. It also
// keeps each step within what a stream buffer can be moved on by at once.
constexpr std::size_t kSearchSpan = 4096;

}  // namespace

bool TextLineReader::appendNext(std::string& text) { return advance(&text); }

bool TextLineReader::skip() { return advance(nullptr); }

// The unread buffered bytes, at most kSearchSpan of them, where the stream buffer shows them.
std::string_view TextLineReader::peek() const {
    if (peekable_ == nullptr)
        return {};
    return peekable_->unread().substr(0, kSearchSpan);
}

// Reads up to and including the next break. A line cut short by the end of the text counts only
// if it holds something: that is what keeps a final break from adding an empty line. The bytes
// are taken from a peekable stream buffer's buffered bytes a block at a time; a buffer that shows
// none gives them one by one.
bool TextLineReader::advance(std::string* line) {
    if (ended_ || buffer_ == nullptr)
        return false;
    bool empty = true;
    for (;;) {
        std::string_view bytes = peek();
        char single = 0;
        if (bytes.empty()) {
            const Traits::int_type ch = buffer_->sgetc();  // refills the get area
            if (Traits::eq_int_type(ch, Traits::eof())) {
                ended_ = true;
                return !empty;
            }
            bytes = peek();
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
            peekable_->consume(taken);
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
