// Windows: the console's Ctrl+C and Ctrl+Break in place of the stop signals, the C runtime's limit
// of open files, and the removal of temporary files that killed runs left behind. Windows has no
// SIGPIPE (a write to a closed pipe fails, and the run ends with status 1 for records it could not
// write) and no limit on a process's virtual memory set from the shell (WorkersForMemory: 0).
#include "batch/batch_system.h"

#include <windows.h>

#include <atomic>
#include <csignal>
#include <cstdio>

#include "exchange/line_file_writer.h"

namespace emission::batch {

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

}  // namespace

void CatchStopSignals() { SetConsoleCtrlHandler(NoteStop, TRUE); }

int StopSignal() { return stopSignal.load(); }

int StopExitStatus(int signal) { return 128 + signal; }

// The C runtime's limit on its open files (_setmaxstdio, raised by RaiseOpenFileLimit); files
// opened through the system's own calls have no limit but memory.
std::size_t OpenFileLimit() { return static_cast<std::size_t>(_getmaxstdio()); }

std::size_t WorkersForMemory() { return 0; }

std::size_t RemoveLeftoverTemporaryFiles(const std::filesystem::path& folder) {
    return RemoveLeftoverTemporaries(folder);
}

}  // namespace emission::batch
