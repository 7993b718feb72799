#pragma once

#include <array>
#include <filesystem>

#include "exchange/peekable_stream_buffer.h"

namespace emission {

// A read-only stream buffer over a regular file, showing its buffered bytes to the line reader. The file is opened without waiting, so a named
// pipe without a writer, a device, a socket or a folder is refused at once instead of blocking
// the caller: the constructor throws std::system_error for anything that is not a regular file
// or cannot be opened. A read error later throws std::system_error from the reading call.
class RegularFileBuffer : public PeekableStreamBuffer {
public:
    explicit RegularFileBuffer(const std::filesystem::path& file);
    RegularFileBuffer(const RegularFileBuffer&) = delete;
    RegularFileBuffer& operator=(const RegularFileBuffer&) = delete;
    ~RegularFileBuffer() override;

protected:
    int_type underflow() override;

private:
    int descriptor_;
    std::array<char, 64 * 1024> buffer_;
};

}  // namespace emission
