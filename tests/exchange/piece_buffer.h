#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>

#include "exchange/peekable_stream_buffer.h"

namespace emission::testing {

// Serves a text in pieces of a fixed size, as a file is read block by block, so that breaks fall
// on the edges of the buffered text, which it shows to its reader as the file's buffer does. Each
// piece is a copy followed by an LF that is not shown, as a file's buffer holds what an earlier
// read left there: a reader that looks past the shown bytes finds a break that is not the text's.
// Piece size 0 keeps no buffered text at all: every byte comes through a call of its own. (A
// string stream, which shows no bytes, gives them one by one.)
class PieceBuffer : public PeekableStreamBuffer {
public:
    PieceBuffer(std::string text, std::size_t pieceSize) : text_(std::move(text)), pieceSize_(pieceSize) {}

    // The bytes taken by the reader so far.
    std::size_t consumed() const { return served_ - static_cast<std::size_t>(egptr() - gptr()); }

protected:
    int_type underflow() override {
        if (gptr() < egptr())
            return traits_type::to_int_type(*gptr());
        if (served_ == text_.size())
            return traits_type::eof();
        if (pieceSize_ == 0)
            return traits_type::to_int_type(text_[served_]);
        const std::size_t size = std::min(pieceSize_, text_.size() - served_);
        piece_.assign(text_, served_, size);
        piece_ += '\n';
        setg(piece_.data(), piece_.data(), piece_.data() + size);
        served_ += size;
        return traits_type::to_int_type(*gptr());
    }

    int_type uflow() override {
        if (pieceSize_ != 0)
            return std::streambuf::uflow();
        if (served_ == text_.size())
            return traits_type::eof();
        return traits_type::to_int_type(text_[served_++]);
    }

private:
    std::string text_;
    std::string piece_;  // the shown piece and the LF after it
    std::size_t pieceSize_;
    std::size_t served_ = 0;
};

}  // namespace emission::testing
