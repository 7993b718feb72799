#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace emission {

// A file that cannot be created or written: which of the two, the file with its full path as the
// caller named it, and the system's reason. A window builds its own message from these parts;
// what() gives them in the form: Cannot create file "/home/lab/out/result.txt". No such file or directory
class FileWriteError : public std::runtime_error {
public:
    enum class Step { Create, Write };

    FileWriteError(Step step, const std::filesystem::path& file, std::error_code reason);

    Step step() const { return step_; }
    const std::filesystem::path& file() const { return file_; }
    std::error_code reason() const { return reason_; }

private:
    Step step_;
    std::filesystem::path file_;
    std::error_code reason_;
};

// "Cannot create file" or "Cannot write file".
const char* FileWriteStepText(FileWriteError::Step step);

// Writes each line followed by CR LF to the file, creating it or emptying an existing one, with
// the outcome of a plain overwrite: a symbolic link is written through (a dangling one gets the
// file it points to), and an existing file keeps its owner, group, mode and hard links. A file
// that may not be written is an error, even where its folder would allow replacing it.
//
// Where that changes nothing else (a new file, or a regular file of this user with one link, in a
// folder this user may write), the text goes to a temporary file beside the target first, which
// then takes the target's place. Otherwise the existing file is rewritten in place, after the
// text has been written completely to a temporary file where the folder allows one, so that a
// full disk still leaves the old file as it was.
void WriteLinesFile(const std::filesystem::path& file, const std::vector<std::string>& lines);

// The complete new text of a file, written to a temporary file beside it but neither flushed to
// the disk nor in the file's place yet; CommitLinesFiles does both. Removed again unless
// committed.
class PendingLinesFile {
public:
    // The temporary file is either named `temporary`, or has no name yet and is open as
    // `unnamedDescriptor` (then `temporary` is empty); this object owns it.
    PendingLinesFile(std::filesystem::path temporary, int unnamedDescriptor, std::filesystem::path target,
                     std::filesystem::path shown, std::uint64_t device);
    PendingLinesFile(PendingLinesFile&& other) noexcept;
    PendingLinesFile& operator=(PendingLinesFile&& other) noexcept;
    ~PendingLinesFile();

    std::filesystem::path shown() const { return shown_; }  // as the user named the file

private:
    friend void CommitLinesFiles(std::vector<PendingLinesFile>& files,
                                 const std::function<void(std::size_t, const FileWriteError&)>& failed);
    void release();  // closes and removes the temporary file

    // Plain texts rather than paths: many files wait for their commit, and a path keeps each of
    // its parts as well.
    std::string temporary_;
    int unnamedDescriptor_;
    std::string target_;
    std::string shown_;
    std::uint64_t device_;  // the file system it is on
};

// Writes the file as WriteLinesFile does, except where the text would take the file's place
// through a temporary file: that step, and the flush to the disk before it, are left to
// CommitLinesFiles, so that many files can share one flush. Nothing is returned where the file
// has been written in full already.
std::optional<PendingLinesFile> PrepareLinesFile(const std::filesystem::path& file,
                                                 const std::vector<std::string>& lines);

// As PrepareLinesFile, for a file that its caller knows to be new (from a listing of its folder):
// its name is not looked at before the commit, where a file of that name that has appeared
// meanwhile makes the commit fail for it, or, with a named temporary file, is replaced.
std::optional<PendingLinesFile> PrepareNewLinesFile(const std::filesystem::path& file,
                                                    const std::vector<std::string>& lines);

// Flushes the file systems that hold these files to the disk, then puts each in its place: after
// a crash a file holds either its old contents or its complete new text, never a part. A file that
// cannot be flushed or put in place stays as it was, and `failed` gets its index and the error.
void CommitLinesFiles(std::vector<PendingLinesFile>& files,
                      const std::function<void(std::size_t, const FileWriteError&)>& failed);

}  // namespace emission
