/*
 * Opens C streams in binary mode, through the wide-character calls on Windows and fopen elsewhere;
 * a failed open gives an empty handle, which callers must test before use.
 */
#include "exchange/file_handle.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#endif

namespace emission {

#ifdef _WIN32

FileHandle OpenForUpdate(const std::filesystem::path& file) { return FileHandle(_wfopen(file.c_str(), L"r+b")); }

FileHandle CreateNewFile(const std::filesystem::path& file) {
    // The C runtime's fopen knows no "x" mode; an exclusive open does the same.
    const int descriptor = _wopen(file.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
    if (descriptor < 0)
        return nullptr;
    FileHandle handle(_fdopen(descriptor, "wb"));
    // The stream owns the descriptor only once _fdopen succeeds; after a failure nothing else
    // would close it.
    if (!handle)
        _close(descriptor);
    return handle;
}

#else

FileHandle OpenForUpdate(const std::filesystem::path& file) { return FileHandle(std::fopen(file.c_str(), "r+b")); }

FileHandle CreateNewFile(const std::filesystem::path& file) {
    return FileHandle(std::fopen(file.c_str(), "wbx"));
}

#endif

}  // namespace emission
