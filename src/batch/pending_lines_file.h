#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "exchange/line_file_writer.h"

// Result files (and test reports) that take their place whole, many at a time: each is written
// as the window's export writes its file (WriteLinesFile, exchange/line_file_writer.h), but the
// flush to the disk and the move into its place wait for a commit that serves many files at once.
// POSIX systems: pending_lines_file_posix.cpp; Windows: pending_lines_file_windows.cpp.
namespace emission::batch {

// Two files of one commit (indexes into its list) that are put in place together: after a crash at
// any moment, both are old, or both are new, or the next run can make them both new (its
// TidyInterruptedWrites), or finds a copy left beside one of them.
using FilePair = std::array<std::size_t, 2>;

// The complete new text of a file, written to a temporary file beside it but neither flushed to
// the disk nor in the file's place yet; CommitLinesFiles does both. Removed again unless
// committed. Or, for a file that goes with another one (a test report with its result file) and
// was rewritten in place, the whole copy of its new text ("<file>.new") that stays beside it until
// the other file is in place too; then, or when this object goes, the copy is removed.
class PendingLinesFile {
public:
    // The temporary file is either named `temporary`, or has no name yet and is open as
    // `unnamedDescriptor` (then `temporary` is empty); this object owns it.
    PendingLinesFile(const std::filesystem::path& temporary, int unnamedDescriptor, const std::filesystem::path& target,
                     const std::filesystem::path& shown, std::uint64_t device);
    // The copy `rewriteCopy` of `target`, which holds its new text already.
    static PendingLinesFile RewrittenInPlace(const std::filesystem::path& rewriteCopy,
                                             const std::filesystem::path& target, const std::filesystem::path& shown);
    PendingLinesFile(PendingLinesFile&& other) noexcept;
    PendingLinesFile& operator=(PendingLinesFile&& other) noexcept;
    ~PendingLinesFile();

    std::filesystem::path shown() const { return shown_; }  // as the user named the file
    bool rewrittenInPlace() const { return !rewriteCopy_.empty(); }

private:
    friend void CommitLinesFiles(std::vector<PendingLinesFile>& files, const std::vector<FilePair>& pairs,
                                 const std::function<void(std::size_t, const FileWriteError&)>& failed);
    void release();  // closes and removes the temporary file, or the copy

    // Plain texts rather than paths: many files wait for their commit, and a path keeps each of
    // its parts as well.
    std::string temporary_;
    int unnamedDescriptor_;
    std::string target_;
    std::string shown_;
    std::uint64_t device_;  // the file system it is on
    std::string rewriteCopy_;
};

// Whether a file goes with another one, which must never be of another run than it.
enum class Pairing { Alone, WithPartner };

// Writes the bytes as WriteWholeFile does, except where the text would take the file's place
// through a temporary file: that step, and the flush to the disk before it, are left to
// CommitLinesFiles, so that many files can share one flush. Nothing is returned where the file
// has been written in full already; a file WithPartner that is rewritten in place returns its
// copy, which the commit removes only once its partner is in place as well.
std::optional<PendingLinesFile> PrepareWholeFile(const std::filesystem::path& file, const std::string& bytes,
                                                 Pairing pairing = Pairing::Alone);

// As PrepareWholeFile, for a file that its caller knows to be new (from a listing of its folder):
// its name is not looked at before the commit, where a file of that name that has appeared
// meanwhile makes the commit fail for it, or, with a named temporary file, is replaced.
std::optional<PendingLinesFile> PrepareNewWholeFile(const std::filesystem::path& file, const std::string& bytes);

// Flushes the file systems that hold these files to the disk, then puts each in its place: after
// a crash a file holds either its old contents or its complete new text, never a part. A file that
// cannot be flushed or put in place stays as it was, and `failed` gets its index and the error
// (on the calling thread, in index order). The files of each pair are put in place only once a
// journal beside the pair's first file lists what is left to do for them, which the next run
// finishes where this one was killed; a pair one of whose files fails before that stays as it was
// (`failed` gets both). Replacing a file frees the old one's blocks, and where
// the file system discards freed blocks on the device (mount option `discard`) that waits for the
// device, about 3 ms a file on a virtual disk. A rename that dropped the old file would wait so
// while it holds the folder's lock, so that all renames into the folder waited one after another;
// so the old file is held open across its rename and freed at the close, outside the lock, and
// the files are put in place by several threads at once (CommitPlacingThreads), whose waits overlap.
// (Windows: each file flushed by itself, and put in place with the attributes of the file it
// replaces.)
void CommitLinesFiles(std::vector<PendingLinesFile>& files, const std::vector<FilePair>& pairs,
                      const std::function<void(std::size_t, const FileWriteError&)>& failed);

// The threads CommitLinesFiles puts files in place with (the calling thread among them), each
// holding one file open at a time: CommitPlacingThreadsFor the open-file limit, or only the
// calling thread under a limit on virtual memory (ulimit -v), where each thread's stack takes
// address space that the work needs more. The limits as they are at the first call. (Windows:
// always the calling thread alone.)
std::size_t CommitPlacingThreads();
// 16, or an eighth of the open-file limit where that is less, at least 1. (Windows: 1.)
std::size_t CommitPlacingThreadsFor(std::size_t openFileLimit);

}  // namespace emission::batch
