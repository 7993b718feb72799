#include "exchange/text_line_reader.h"

namespace emission {

namespace {
constexpr int kCr = '\r';
constexpr int kLf = '\n';
}  // namespace

std::optional<std::string> TextLineReader::next() {
    std::string line;
    if (!advance(&line))
        return std::nullopt;
    return line;
}

bool TextLineReader::skip() { return advance(nullptr); }

// Reads up to and including the next break. A line cut short by the end of the text counts only
// if it holds something: that is what keeps a final break from adding an empty line. The line's
// bytes are gathered in pieces, so that the line grows a few times rather than byte by byte.
bool TextLineReader::advance(std::string* line) {
    if (ended_ || buffer_ == nullptr)
        return false;
    using Traits = std::streambuf::traits_type;
    char piece[256];
    std::size_t pieceSize = 0;
    const auto keep = [&] {
        if (line != nullptr)
            line->append(piece, pieceSize);
        pieceSize = 0;
    };
    bool empty = true;
    for (;;) {
        const Traits::int_type ch = buffer_->sbumpc();
        if (Traits::eq_int_type(ch, Traits::eof()) || ch == 0) {
            ended_ = true;
            keep();
            return !empty;
        }
        if (ch == kLf) {
            keep();
            return true;
        }
        if (ch == kCr) {
            if (buffer_->sgetc() == kLf)
                buffer_->sbumpc();
            keep();
            return true;
        }
        empty = false;
        piece[pieceSize++] = Traits::to_char_type(ch);
        if (pieceSize == sizeof piece)
            keep();
    }
}

}  // namespace emission
