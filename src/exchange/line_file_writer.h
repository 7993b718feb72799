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
// (a `detail`, where given, stands in place of the system's reason text).
class FileWriteError : public std::runtime_error {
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

// "Cannot create file" or "Cannot write file".
const char* FileWriteStepText(FileWriteError::Step step);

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

// Writes the bytes, as they stand, to the file as WriteLinesFile writes its lines.
void WriteWholeFile(const std::filesystem::path& file, const std::string& bytes);

// What an in-place rewrite adds to the file's name for its complete copy.
inline constexpr const char* kRewriteCopySuffix = ".new";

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

// As PrepareLinesFile, for bytes written as they stand (WriteWholeFile's way).
std::optional<PendingLinesFile> PrepareWholeFile(const std::filesystem::path& file, const std::string& bytes);

// As PrepareLinesFile, for a file that its caller knows to be new (from a listing of its folder):
// its name is not looked at before the commit, where a file of that name that has appeared
// meanwhile makes the commit fail for it, or, with a named temporary file, is replaced.
std::optional<PendingLinesFile> PrepareNewLinesFile(const std::filesystem::path& file,
                                                    const std::vector<std::string>& lines);
std::optional<PendingLinesFile> PrepareNewWholeFile(const std::filesystem::path& file, const std::string& bytes);

// Flushes the file systems that hold these files to the disk, then puts each in its place: after
// a crash a file holds either its old contents or its complete new text, never a part. A file that
// cannot be flushed or put in place stays as it was, and `failed` gets its index and the error
// (on the calling thread, in index order). Replacing a file frees the old one's blocks, and where
// the file system discards freed blocks on the device (mount option `discard`) that waits for the
// device, about 3 ms a file on a virtual disk. A rename that dropped the old file would wait so
// while it holds the folder's lock, so that all renames into the folder waited one after another;
// so the old file is held open across its rename and freed at the close, outside the lock, and
// the files are put in place by several threads at once (CommitPlacingThreads), whose waits overlap.
void CommitLinesFiles(std::vector<PendingLinesFile>& files,
                      const std::function<void(std::size_t, const FileWriteError&)>& failed);

// The threads CommitLinesFiles puts files in place with (the calling thread among them), each
// holding one file open at a time: CommitPlacingThreadsFor the open-file limit, or only the
// calling thread under a limit on virtual memory (ulimit -v), where each thread's stack takes
// address space that the work needs more. The limits as they are at the first call. (Windows:
// always the calling thread alone.)
std::size_t CommitPlacingThreads();
// 16, or an eighth of the open-file limit where that is less, at least 1. (Windows: 1.)
std::size_t CommitPlacingThreadsFor(std::size_t openFileLimit);

// Removes from `folder` the temporary files of this writer that interrupted runs left behind
// (killed before the file took its place): only regular files of this user named
// ".export-<process id>-<8 hex digits>.tmp" whose process is no longer running (or, from older
// versions, ".export-<8 hex digits>.tmp"), and whose contents are empty or begin as an export
// file or a PDF document (a test report) does. Returns how many were removed. (Windows: the same
// names and contents, of any owner this user may delete files of;
// src/batch/pending_lines_file_windows.cpp.)
std::size_t RemoveLeftoverTemporaries(const std::filesystem::path& folder);

}  // namespace emission
