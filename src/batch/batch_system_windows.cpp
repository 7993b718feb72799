// Windows: the console's Ctrl+C and Ctrl+Break in place of the stop signals, the C runtime's limit
// of open files, and the removal of temporary files that killed runs left behind. Windows has no
// SIGPIPE (a write to a closed pipe fails, which stops the run as any failed write of the records
// does, status 1), no SIGXFSZ and no limit on a process's virtual memory set from the shell
// (MemoryLeft and WorkersForMemory: 0).
#include "batch/batch_system.h"

#include <windows.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <optional>
#include <string_view>

#include "batch/windows_handle.h"
#include "exchange/temporary_file_name.h"

namespace emission::batch {

namespace fs = std::filesystem;

namespace {

std::atomic<int> stopSignal{0};
static_assert(std::atomic<int>::is_always_lock_free);

// Runs on a thread of its own that the console starts. Ctrl+C stands for SIGINT, Ctrl+Break for
// SIGTERM; a second one ends the program at once, as TerminateProcess ends it. Closing the console,
// logging off and shutting down are left to the system, which ends the program after the handler.
BOOL WINAPI NoteStop(DWORD event) {
    int signal = 0;
    if (event == CTRL_C_EVENT)
        signal = SIGINT;
    else if (event == CTRL_BREAK_EVENT)
        signal = SIGTERM;
    else
        return FALSE;
    int none = 0;
    if (!stopSignal.compare_exchange_strong(none, signal))
        TerminateProcess(GetCurrentProcess(), static_cast<UINT>(StopExitStatus(signal)));
    return TRUE;
}

// Whether the file is a plain file (no folder, no link or other reparse point) whose contents are
// empty or begin as an export text does.
bool HoldsExportText(const fs::path& file) {
    WindowsHandle opened(CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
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

void CatchStopSignals() { SetConsoleCtrlHandler(NoteStop, TRUE); }

int StopSignal() { return stopSignal.load(); }

int StopExitStatus(int signal) { return 128 + signal; }

// The C runtime's limit on its open files (_setmaxstdio, raised by RaiseOpenFileLimit); files
// opened through the system's own calls have no limit but memory.
std::size_t OpenFileLimit() { return static_cast<std::size_t>(_getmaxstdio()); }

std::size_t MemoryLeft() { return 0; }

std::size_t WorkersForMemory() { return 0; }

// Identities stay unknown: a file's index would need each file opened.
FileIdentity IdentityOf(const fs::path&) { return {}; }

bool ListFolder(const fs::path& folder,
                const std::function<void(std::string_view name, bool isFolder, FileIdentity identity)>& visit) {
    std::error_code error;
    fs::directory_iterator entry(folder, error);
    for (; !error && entry != fs::directory_iterator(); entry.increment(error)) {
        std::error_code typeError;
        visit(entry->path().filename().string(), entry->is_directory(typeError), FileIdentity{});
    }
    return !error;
}

// As on POSIX systems, except that the file's owner is not compared: Windows keeps it in the
// file's security descriptor, and a file this user may not delete stays where it is anyway.
bool ProcessHasEnded(long process) {
    const auto id = static_cast<DWORD>(process);
    if (id == GetCurrentProcessId())
        return false;
    const HANDLE opened = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id);
    if (opened == nullptr)
        return GetLastError() == ERROR_INVALID_PARAMETER;  // no process of that id
    DWORD exitCode = 0;
    const bool ended = GetExitCodeProcess(opened, &exitCode) && exitCode != STILL_ACTIVE;
    CloseHandle(opened);
    return ended;
}

std::size_t RemoveLeftoverTemporaryFiles(const fs::path& folder) {
    std::size_t removed = 0;
    std::error_code error;
    for (fs::directory_iterator entry(folder, error); !error && entry != fs::directory_iterator();
         entry.increment(error)) {
        const std::optional<long> process = TemporaryFileProcess(entry->path().filename().string());
        if (!process || (*process >= 0 && !ProcessHasEnded(*process)) ||
            !HoldsExportText(entry->path()))
            continue;
        if (DeleteFileW(entry->path().c_str()))
            ++removed;
    }
    return removed;
}

}  // namespace emission::batch
