/*
 * Wraps write and close so that failures come back as error codes.
 */
#include "exchange/posix_file.h"

#include <unistd.h>

namespace emission {

std::error_code WriteAll(int descriptor, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return LastError();
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return {};
}

Descriptor::~Descriptor() {
    if (descriptor_ >= 0)
        ::close(descriptor_);
}

std::error_code Descriptor::close() {
    // The member turns -1 before the call, so the destructor never closes the same number again,
    // even after a failed close.
    return ::close(std::exchange(descriptor_, -1)) == 0 ? std::error_code() : LastError();
}

}  // namespace emission
