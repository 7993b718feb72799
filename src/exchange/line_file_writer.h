#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "core_errors.h"

namespace emission {

// A file that cannot be created or written: which of the two, the file with its full path as the
// caller named it, and the system's reason. what() gives them in the form every front end shows:
// Cannot create file "/home/lab/out/result.txt". No such file or directory
// (a `detail`, where given, stands in place of the system's reason text).
class FileWriteError : public FileError {
public:
    enum class Step { Create, Write };

    FileWriteError(Step step, const std::filesystem::path& file, std::error_code reason,
                   const std::string& detail = {});

    Step step() const { return step_; }
    const std::filesystem::path& file() const { return file_; }
    std::error_code reason() const { return reason_; }

private:
    Step step_;
    std::filesystem::path file_;
    std::error_code reason_;
};

// A file that is not written because a whole copy of its new text, left beside it by an interrupted
// rewrite ("<file>.new"), holds a text that the file may lack.
class LeftoverRewriteCopy : public FileWriteError {
public:
    using FileWriteError::FileWriteError;
};

// Writes each line followed by CR LF to the file, creating it or emptying an existing one, with
// the outcome of a plain overwrite: a symbolic link is written through (a dangling one gets the
// file it points to), and an existing file keeps its owner, group, mode and hard links. A file
// that may not be written is an error, even where its folder would allow replacing it.
//
// Where that changes nothing else (a new file, or a regular file of this user with one link, in a
// folder this user may write), the text goes to a temporary file beside the target first
// (".export-<process id>-<8 hex digits>.tmp", hidden), which reaches the disk and then takes the
// target's place. Otherwise the existing file is rewritten in place: its complete new text is
// first made durable beside it as "<file>.new" (kRewriteCopySuffix), then the file is written,
// cut and flushed to the disk, and only then the copy is removed. A crash therefore leaves the
// complete new text in the file or in the copy; a file whose copy is left over is refused (an
// error naming the copy) until the user puts the copy in its place or removes it. The one case
// without the guarantee: a file rewritten in place in a folder that takes no new file (no copy).
// (Windows, line_file_writer_windows.cpp: always through a temporary file that takes the target's
// place; no in-place rewrite.)
void WriteLinesFile(const std::filesystem::path& file, const std::vector<std::string>& lines);

// Writes the bytes, as they stand, to the file as WriteLinesFile writes its lines. (POSIX systems:
// deferred_file_write.h leaves the last step, the flush and the move into place, to the caller.)
void WriteWholeFile(const std::filesystem::path& file, const std::string& bytes);

// What an in-place rewrite adds to the file's name for its complete copy.
inline constexpr const char* kRewriteCopySuffix = ".new";

// What ends every line of a written text file.
inline constexpr std::string_view kLineBreak = "\r\n";

// The lines, each followed by CR LF: the text that WriteLinesFile writes.
inline std::string JoinLines(const std::vector<std::string>& lines) {
    std::size_t size = 0;
    for (const std::string& line : lines)
        size += line.size() + kLineBreak.size();
    std::string text;
    text.reserve(size);
    for (const std::string& line : lines) {
        text += line;
        text += kLineBreak;
    }
    return text;
}

}  // namespace emission
