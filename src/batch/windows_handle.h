/*
 * Owns one file handle and closes it in the destructor; copying is deleted, since two owners would
 * close the same handle twice.
 */
#pragma once

#include <windows.h>

namespace emission::batch {

// An open Windows file, closed when it goes.
class WindowsHandle {
public:
    explicit WindowsHandle(HANDLE handle) : handle_(handle) {}
    WindowsHandle(const WindowsHandle&) = delete;
    WindowsHandle& operator=(const WindowsHandle&) = delete;
    ~WindowsHandle() {
        if (isOpen())
            CloseHandle(handle_);
    }
    // CreateFileW signals failure with this value, not with null.
    bool isOpen() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return handle_; }

private:
    HANDLE handle_;
};

}  // namespace emission::batch
