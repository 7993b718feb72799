// Windows: each text goes to a named temporary file beside its target; the commit flushes it to
// the disk (FlushFileBuffers, file by file) and then moves it into place: over an existing file
// with ReplaceFileW, so that the file keeps its attributes, security and creation time, else with
// MoveFileExW.
#include "batch/pending_lines_file.h"

#include <windows.h>

#include <string>
#include <utility>

#include "batch/windows_handle.h"
#include "exchange/temporary_file_name.h"

namespace emission::batch {

namespace fs = std::filesystem;
using Step = FileWriteError::Step;

namespace {

std::error_code LastError() { return {static_cast<int>(GetLastError()), std::system_category()}; }

// Writes the text to a new temporary file in the target's folder and closes it; returns its path.
// Errors name the file as the user gave it (`shown`).
fs::path WriteTemporary(const fs::path& target, const std::string& text, const fs::path& shown) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path temporary = target.parent_path() / TemporaryFileName(GetCurrentProcessId(), NextTemporaryNameNumber());
        WindowsHandle file(CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file.isOpen()) {
            if (GetLastError() == ERROR_FILE_EXISTS)
                continue;
            throw FileWriteError(Step::Create, shown, LastError());
        }
        DWORD written = 0;
        const bool complete =
            WriteFile(file.get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr) && written == text.size();
        if (!complete) {
            const std::error_code error = LastError();
            DeleteFileW(temporary.c_str());  // removed once its handle closes
            throw FileWriteError(Step::Write, shown, error);
        }
        return temporary;
    }
    throw FileWriteError(Step::Create, shown, std::make_error_code(std::errc::file_exists));
}

// Flushes the complete temporary file to the disk.
bool FlushToDisk(const fs::path& temporary) {
    WindowsHandle file(CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    return file.isOpen() && FlushFileBuffers(file.get());
}

// Puts the flushed temporary file in the target's place. An existing file keeps its attributes,
// which are set again afterwards, as Wine's ReplaceFileW does not carry them over; a folder of
// that name is never replaced.
bool TakePlace(const fs::path& temporary, const fs::path& target) {
    const DWORD attributes = GetFileAttributesW(target.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH);
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    if (!ReplaceFileW(target.c_str(), temporary.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr))
        return false;
    SetFileAttributesW(target.c_str(), attributes);
    return true;
}

// A file that may exist is looked at before its commit; an existing one that may not be written
// stays an error, although its folder would let it be replaced.
void CheckWritable(const fs::path& target, const fs::path& shown) {
    const DWORD attributes = GetFileAttributesW(target.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return;
    if (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY))
        throw FileWriteError(Step::Create, shown, std::make_error_code(std::errc::permission_denied));
}

}  // namespace

void PendingLinesFile::release() {
    if (!temporary_.empty())
        DeleteFileW(fs::path(std::exchange(temporary_, std::string())).c_str());
}

// No file is rewritten in place here, so a file's pairing changes nothing.
std::optional<PendingLinesFile> PrepareWholeFile(const fs::path& file, const std::string& bytes, Pairing) {
    const fs::path shown = fs::absolute(file);
    CheckWritable(shown, shown);
    return PendingLinesFile(WriteTemporary(shown, bytes, shown), -1, shown, shown, 0);
}

// A file of that name that has appeared before the commit is replaced, as with a named temporary
// file elsewhere.
std::optional<PendingLinesFile> PrepareNewWholeFile(const fs::path& file, const std::string& bytes) {
    const fs::path shown = fs::absolute(file);
    return PendingLinesFile(WriteTemporary(shown, bytes, shown), -1, shown, shown, 0);
}

// Pairs are put in place one file after the other, without a journal: a run killed between the
// two moves leaves the pair split.
void CommitLinesFiles(std::vector<PendingLinesFile>& files, const std::vector<FilePair>&,
                      const std::function<void(std::size_t, const FileWriteError&)>& failed) {
    for (std::size_t i = 0; i < files.size(); ++i) {
        PendingLinesFile& file = files[i];
        const fs::path temporary = file.temporary_;
        if (FlushToDisk(temporary) && TakePlace(temporary, file.target_))
            file.temporary_.clear();  // in place: nothing left to remove
        else
            failed(i, FileWriteError(Step::Write, file.shown_, LastError()));
        file.release();
    }
}

// Files are put in place one after another, on the calling thread.
std::size_t CommitPlacingThreads() { return 1; }
std::size_t CommitPlacingThreadsFor(std::size_t) { return 1; }

}  // namespace emission::batch
