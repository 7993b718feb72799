#pragma once

#include <stdexcept>
#include <string>

#include "core_errors.h"

namespace emission {

// An error whose message is code page 936 text that may hold any byte, a NUL included. what()
// gives the message as a C string, which ends at the first NUL; message() gives it whole.
class TextError : public DataError {
public:
    explicit TextError(const std::string& message) : DataError(message), message_(message) {}
    const std::string& message() const noexcept { return message_; }

private:
    std::string message_;
};

}  // namespace emission
