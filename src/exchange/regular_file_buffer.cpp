/*
 * Feeds a stream's readers from a raw descriptor in blocks of up to 64 KiB. The constructor opens
 * the file, checks its kind on the open descriptor and leaves the buffer empty. The first read
 * therefore reaches underflow, which refills the buffer each time the readers have used it up.
 */
#include "exchange/regular_file_buffer.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

#ifdef _WIN32
#include <io.h>
#endif

namespace emission {

namespace {

std::system_error LastError(const char* what) { return {errno, std::generic_category(), what}; }

// Opens for reading without waiting for a writer (a named pipe) and without becoming a terminal's
// controlling process; Windows has neither, and takes the path in its wide form.
int OpenForReading(const std::filesystem::path& file) {
#ifdef _WIN32
    return ::_wopen(file.c_str(), _O_RDONLY | _O_BINARY);
#else
    return ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
#endif
}

}  // namespace

RegularFileBuffer::RegularFileBuffer(const std::filesystem::path& file)
    : descriptor_(OpenForReading(file)) {
    if (descriptor_ < 0)
        throw LastError("open");
    struct stat status {};
    if (::fstat(descriptor_, &status) != 0) {
        // Built before close, which may overwrite errno. A constructor that throws gets no
        // destructor call, so each failure after opening closes the descriptor itself.
        const std::system_error error = LastError("fstat");
        ::close(descriptor_);
        throw error;
    }
    if (!S_ISREG(status.st_mode)) {
        ::close(descriptor_);
        throw std::system_error(std::make_error_code(std::errc::invalid_argument), "not a regular file");
    }
    setg(buffer_.data(), buffer_.data(), buffer_.data());
}

RegularFileBuffer::~RegularFileBuffer() { ::close(descriptor_); }

RegularFileBuffer::int_type RegularFileBuffer::underflow() {
    if (gptr() < egptr())
        return traits_type::to_int_type(*gptr());
    ssize_t count;
    do
        count = ::read(descriptor_, buffer_.data(), buffer_.size());
    while (count < 0 && errno == EINTR);
    if (count < 0)
        throw LastError("read");
    // At the end of the file count is 0, which leaves the area empty and unread() with nothing to
    // show.
    setg(buffer_.data(), buffer_.data(), buffer_.data() + count);
    return count == 0 ? traits_type::eof() : traits_type::to_int_type(*gptr());
}

}  // namespace emission
