// Windows: result files that take their place whole, many at a time. Each text goes to a named
// temporary file beside its target; the commit flushes it to the disk (FlushFileBuffers, file by
// file) and then moves it into place: over an existing file with ReplaceFileW, so that the file
// keeps its attributes, security and creation time, else with MoveFileExW. Temporary files that
// killed runs left are known again by name and contents and removed.
#include <windows.h>

#include <random>
#include <string>
#include <string_view>
#include <utility>

#include "exchange/line_file_writer.h"
#include "exchange/temporary_file_name.h"

namespace emission {

namespace fs = std::filesystem;
using Step = FileWriteError::Step;

namespace {

constexpr std::string_view kLineBreak = "\r\n";

std::error_code LastError() { return {static_cast<int>(GetLastError()), std::system_category()}; }

// An open file, closed when it goes.
class Handle {
public:
    explicit Handle(HANDLE handle) : handle_(handle) {}
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() {
        if (isOpen())
            CloseHandle(handle_);
    }
    bool isOpen() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return handle_; }

private:
    HANDLE handle_;
};

// Numbers for temporary file names: seeded once per thread, since a taken name only means
// another attempt.
unsigned NextNameNumber() {
    thread_local std::mt19937 random(std::random_device{}());
    return static_cast<unsigned>(random());
}

// The lines, each followed by CR LF.
std::string JoinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += kLineBreak;
    }
    return text;
}

// Writes the text to a new temporary file in the target's folder and closes it; returns its path.
// Errors name the file as the user gave it (`shown`).
fs::path WriteTemporary(const fs::path& target, const std::string& text, const fs::path& shown) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path temporary = target.parent_path() / TemporaryFileName(GetCurrentProcessId(), NextNameNumber());
        Handle file(CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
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
    Handle file(CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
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

// Whether the process of this id has ended (or never was): one that runs, or that cannot be asked,
// may still be writing its temporary files.
bool ProcessHasEnded(DWORD process) {
    if (process == GetCurrentProcessId())
        return false;
    const HANDLE opened = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, process);
    if (opened == nullptr)
        return GetLastError() == ERROR_INVALID_PARAMETER;  // no process of that id
    DWORD exitCode = 0;
    const bool ended = GetExitCodeProcess(opened, &exitCode) && exitCode != STILL_ACTIVE;
    CloseHandle(opened);
    return ended;
}

// Whether the file is a plain file (no folder, no link or other reparse point) whose contents are
// empty or begin as an export text does.
bool HoldsExportText(const fs::path& file) {
    Handle opened(CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    BY_HANDLE_FILE_INFORMATION information{};
    if (!opened.isOpen() || !GetFileInformationByHandle(opened.get(), &information) ||
        (information.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0)
        return false;
    char start[kExportStartBytes] = {};
    DWORD count = 0;
    return ReadFile(opened.get(), start, sizeof start, &count, nullptr) &&
           BeginsAsWrittenFile(std::string_view(start, count));
}

}  // namespace

// Only the named temporary file is used here: no descriptor, and each file is flushed by itself,
// whatever its device.
PendingLinesFile::PendingLinesFile(fs::path temporary, int unnamedDescriptor, fs::path target, fs::path shown,
                                   std::uint64_t device)
    : temporary_(temporary.string()),
      unnamedDescriptor_(unnamedDescriptor),
      target_(target.string()),
      shown_(shown.string()),
      device_(device) {}

PendingLinesFile::PendingLinesFile(PendingLinesFile&& other) noexcept
    : temporary_(std::exchange(other.temporary_, std::string())),
      unnamedDescriptor_(-1),
      target_(std::move(other.target_)),
      shown_(std::move(other.shown_)),
      device_(other.device_) {}

PendingLinesFile& PendingLinesFile::operator=(PendingLinesFile&& other) noexcept {
    if (this != &other) {
        release();
        temporary_ = std::exchange(other.temporary_, std::string());
        target_ = std::move(other.target_);
        shown_ = std::move(other.shown_);
        device_ = other.device_;
    }
    return *this;
}

PendingLinesFile::~PendingLinesFile() { release(); }

void PendingLinesFile::release() {
    if (!temporary_.empty())
        DeleteFileW(fs::path(std::exchange(temporary_, std::string())).c_str());
}

std::optional<PendingLinesFile> PrepareWholeFile(const fs::path& file, const std::string& bytes) {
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

std::optional<PendingLinesFile> PrepareLinesFile(const fs::path& file, const std::vector<std::string>& lines) {
    return PrepareWholeFile(file, JoinLines(lines));
}

std::optional<PendingLinesFile> PrepareNewLinesFile(const fs::path& file, const std::vector<std::string>& lines) {
    return PrepareNewWholeFile(file, JoinLines(lines));
}

void CommitLinesFiles(std::vector<PendingLinesFile>& files,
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

// As on POSIX systems, except that the file's owner is not compared: Windows keeps it in the
// file's security descriptor, and a file this user may not delete stays where it is anyway.
std::size_t RemoveLeftoverTemporaries(const fs::path& folder) {
    std::size_t removed = 0;
    std::error_code error;
    for (fs::directory_iterator entry(folder, error); !error && entry != fs::directory_iterator();
         entry.increment(error)) {
        const std::optional<long> process = TemporaryFileProcess(entry->path().filename().string());
        if (!process || (*process >= 0 && !ProcessHasEnded(static_cast<DWORD>(*process))) ||
            !HoldsExportText(entry->path()))
            continue;
        if (DeleteFileW(entry->path().c_str()))
            ++removed;
    }
    return removed;
}

}  // namespace emission
