/*
 * Puts system error codes into short words for a record's message. The code alone is translated
 * first; for a failed read, the file is then looked at again where the code is too coarse, and for
 * a failed write, the words replace the system's text for one reason only.
 */
#include "batch/failure_reason.h"

#include <cctype>

#include "exchange/line_file_writer.h"

namespace emission::batch {

namespace fs = std::filesystem;

namespace {

// What a path that is not a regular file is, following links.
std::string KindOf(const fs::path& file) {
    std::error_code error;
    switch (fs::status(file, error).type()) {
        case fs::file_type::directory: return "a folder";
        case fs::file_type::fifo: return "a named pipe";
        case fs::file_type::character: return "a character device";
        case fs::file_type::block: return "a block device";
        case fs::file_type::socket: return "a socket";
        // Also reached when the look itself fails: `error` is dropped, and the empty text makes
        // the caller add nothing.
        default: return "";
    }
}

}  // namespace

std::string PlainReason(std::error_code reason) {
    if (reason == std::errc::no_such_file_or_directory)
        return "no such file";
    if (reason == std::errc::too_many_symbolic_link_levels)
        return "symbolic link loop";
    if (reason == std::errc::permission_denied || reason == std::errc::operation_not_permitted)
        return "permission denied";
    if (reason == std::errc::too_many_files_open || reason == std::errc::too_many_files_open_in_system)
        return "too many open files";
    if (reason == std::errc::not_enough_memory)
        return "out of memory";
    // ReadFailureReason compares with this exact text, so the wording must change in both places.
    if (reason == std::errc::is_a_directory || reason == std::errc::invalid_argument)
        return "not a regular file";
    if (reason == std::errc::filename_too_long)
        return "file name too long";
    if (reason == std::errc::file_too_large)
        return "file too large for the size limit";
    std::string text = reason.message();  // the system's text, "Input/output error" as "input/output error"
    // tolower is undefined for negative values, which a non-ASCII first byte would give as a
    // signed char.
    if (!text.empty())
        text.front() = static_cast<char>(std::tolower(static_cast<unsigned char>(text.front())));
    return text;
}

std::string ReadFailureReason(const fs::path& file, std::error_code reason) {
    if (file.empty())
        return "empty file name";
    std::string text = PlainReason(reason);
    std::error_code error;
    // Opening a link whose target is gone reports a missing file too; symlink_status looks at the
    // link itself, so a link found here means that its target is missing.
    if (reason == std::errc::no_such_file_or_directory && fs::is_symlink(fs::symlink_status(file, error)))
        return "dangling symbolic link";
    if (text == "not a regular file") {
        // A folder read as a file gives is_a_directory, and so "not a regular file (a folder)".
        if (const std::string kind = KindOf(file); !kind.empty())
            text += " (" + kind + ")";
    }
    return text;
}

std::string WriteFailureMessage(const FileError& error) {
    // Null for a FileError of another type, which then keeps its own message.
    const auto* const written = dynamic_cast<const FileWriteError*>(&error);
    if (written == nullptr || written->reason() != std::errc::file_too_large)
        return error.what();
    // Step, file and reason stay the same, only the reason's words differ; the text is copied into
    // the returned string before the temporary error goes.
    return FileWriteError(written->step(), written->file(), written->reason(), PlainReason(written->reason())).what();
}

}  // namespace emission::batch
