#pragma once

#include <filesystem>
#include <string>
#include <system_error>

#include "core_errors.h"

namespace emission::batch {

// Why a data file could not be read, in plain words for the record's message: "no such file",
// "dangling symbolic link", "symbolic link loop", "not a regular file (a named pipe)", "permission
// denied", "too many open files", "out of memory", "empty file name", or the system's own text
// for other reasons. `reason` is what the system said; the file is looked at again only to tell a
// missing file from a dangling link and to name what a file that is not regular is.
std::string ReadFailureReason(const std::filesystem::path& file, std::error_code reason);

// The same words for a reason that no file stands behind: "out of memory", "too many open files",
// "file too large for the size limit".
std::string PlainReason(std::error_code reason);

// The message of a result file or test report that could not be written: the error's own, but
// where the file would pass the limit on file sizes (ulimit -f), the file's name with those words.
std::string WriteFailureMessage(const FileError& error);

}  // namespace emission::batch
