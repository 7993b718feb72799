#pragma once

#include <cstdio>
#include <filesystem>
#include <memory>

// C streams opened from a path in the system's own encoding (wide on Windows), so that any file
// name the user gives can be opened.
namespace emission {

struct FileCloser {
    void operator()(std::FILE* handle) const { std::fclose(handle); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

// An existing file for reading and writing in binary mode, left as it is.
FileHandle OpenForUpdate(const std::filesystem::path& file);

// A file that does not exist yet, created for writing in binary mode; an existing one is never
// reused (errno EEXIST).
FileHandle CreateNewFile(const std::filesystem::path& file);

}  // namespace emission
