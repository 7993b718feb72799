#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string_view>

// What emission-batch asks of the operating system beyond the portable library: the stop signals,
// the open-file limit, listing a folder cheaply and the removal of temporary files that killed runs
// left behind. Declared here, implemented for POSIX systems in batch_system_posix.cpp and for
// Windows in batch_system_windows.cpp.
namespace emission::batch {

// From here on SIGINT, SIGTERM and SIGPIPE (Ctrl+C, `kill`, `timeout`, a closed pipe on standard
// output) only note that the run is to stop; the run then starts no new file, finishes the ones
// begun (their result files put in place, their records written) and ends with StopExitStatus().
// A second SIGINT or SIGTERM ends the program at once (exit status as below), leaving what a kill
// leaves (temporary files, which the next run removes); SIGPIPE comes again with every write to
// the closed pipe and never does. SIGXFSZ, which a write beyond the limit on file sizes (ulimit -f)
// raises, is ignored: that write fails instead (EFBIG), and only the file it was for. Called first
// thing in main, so that a signal during the start-up is noted as well. (Windows: Ctrl+C and
// Ctrl+Break; it has no SIGXFSZ.)
void CatchStopSignals();

// The stop signal received so far, or 0.
int StopSignal();

// 128 plus the signal's number, as a shell reports a program that a signal ended: 130 for SIGINT,
// 143 for SIGTERM, 141 for SIGPIPE.
int StopExitStatus(int signal);

// The number of files this process may have open at once (after RaiseOpenFileLimit); 0 for no
// limit.
std::size_t OpenFileLimit();

// Under a limit on virtual memory (ulimit -v): the address space left, the limit less what the
// process takes now (at least 1); 0 where there is no such limit.
std::size_t MemoryLeft();

// Under a limit on virtual memory (ulimit -v): the workers that half the address space left has
// room for, each taking a thread's stack (ulimit -s) and 4 MiB for its files, at least 1; all
// threads then share one pool of memory (glibc: one malloc arena), since each further pool would
// reserve 64 MiB of address space. 0 where there is no such limit.
std::size_t WorkersForMemory();

// The file behind a name, links followed, as the system tells files apart: two names of one
// identity are one file (a hard link, or a symbolic link to it). Unknown (inode 0) where it could
// not be read, and on Windows.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    bool known() const { return inode != 0; }
    friend auto operator<=>(const FileIdentity&, const FileIdentity&) = default;
};

// The identity of the file the path names (one look at it).
FileIdentity IdentityOf(const std::filesystem::path& file);

// Calls `visit` with the name of every entry of `folder` (without "." and ".."), whether it is a
// folder (through a link as well; an entry whose kind cannot be read counts as no folder) and the
// identity of the file behind it. POSIX systems read the folder's entries straight, without
// building a path per entry: a folder of 100,000 data files is listed before any work can start;
// an entry's identity is the folder's device and the inode the listing gives, and only an entry
// that is a link (or of a kind the listing does not give) is looked at by itself. Returns false
// where the folder could not be listed to its end.
bool ListFolder(const std::filesystem::path& folder,
                const std::function<void(std::string_view name, bool isFolder, FileIdentity identity)>& visit);

// Whether the process of this id has ended (or never was): one that runs, or that this user may
// not ask about, may still be writing its files. The calling process has not ended.
bool ProcessHasEnded(long process);

// Removes from `folder` the temporary files of the careful file writers (the window's export and
// the commit of result files) that interrupted runs left behind (killed before the file took its
// place): only regular files of this user named ".export-<process id>-<8 hex digits>.tmp" whose
// process is no longer running (or, from older versions, ".export-<8 hex digits>.tmp"), and whose
// contents are empty or begin as an export file or a PDF document (a test report) does. Returns
// how many were removed. (Windows: the same names and contents, of any owner this user may delete
// files of.)
std::size_t RemoveLeftoverTemporaryFiles(const std::filesystem::path& folder);

}  // namespace emission::batch
