#include "batch/batch_system.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <malloc.h>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "exchange/posix_file.h"
#include "exchange/temporary_file_name.h"

namespace emission::batch {

namespace fs = std::filesystem;

namespace {

std::atomic<int> stopSignal{0};  // lock-free, so a signal handler may set it
static_assert(std::atomic<int>::is_always_lock_free);

void NoteStop(int signal) {
    int none = 0;
    // A second Ctrl+C or SIGTERM ends the program at once. Every later write to a closed pipe
    // raises SIGPIPE again, so that one never does.
    if (!stopSignal.compare_exchange_strong(none, signal) && signal != SIGPIPE)
        ::_exit(StopExitStatus(signal));
}

// A writer's temporary file of a process that has ended, or of an older version, which named no
// process.
bool IsLeftoverTemporaryName(std::string_view name) {
    const std::optional<long> process = TemporaryFileProcess(name);
    return process && (*process < 0 || ProcessHasEnded(*process));
}

}  // namespace

void CatchStopSignals() {
    struct sigaction action {};
    action.sa_handler = NoteStop;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;  // the run goes on after the signal until it stops by itself
    for (const int signal : {SIGINT, SIGTERM, SIGPIPE})
        ::sigaction(signal, &action, nullptr);
    ::signal(SIGXFSZ, SIG_IGN);
}

int StopSignal() { return stopSignal.load(); }

int StopExitStatus(int signal) { return 128 + signal; }

std::size_t OpenFileLimit() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY ||
        limit.rlim_cur > std::numeric_limits<std::size_t>::max())
        return 0;
    return static_cast<std::size_t>(limit.rlim_cur);
}

std::size_t MemoryLeft() {
    rlimit memory{};
    if (::getrlimit(RLIMIT_AS, &memory) != 0 || memory.rlim_cur == RLIM_INFINITY)
        return 0;
    // The address space in use now: the first number of /proc/self/statm, in pages.
    std::size_t usedPages = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%zu", &usedPages) != 1)
            usedPages = 0;
        std::fclose(statm);
    }
    const std::size_t used = usedPages * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    const auto limit = static_cast<std::size_t>(memory.rlim_cur);
    return limit <= used ? 1 : limit - used;
}

std::size_t WorkersForMemory() {
    const std::size_t left = MemoryLeft();
    if (left == 0)
        return 0;
#ifdef M_ARENA_MAX
    ::mallopt(M_ARENA_MAX, 1);
#endif
    rlimit stack{};
    const std::size_t stackSize = ::getrlimit(RLIMIT_STACK, &stack) == 0 && stack.rlim_cur != RLIM_INFINITY
                                      ? static_cast<std::size_t>(stack.rlim_cur)
                                      : std::size_t{8} << 20;
    const std::size_t perWorker = stackSize + (std::size_t{4} << 20);
    return std::max<std::size_t>(1, left / 2 / perWorker);
}

namespace {

FileIdentity IdentityFrom(const struct stat& status) {
    return {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
}

}  // namespace

FileIdentity IdentityOf(const fs::path& file) {
    struct stat status {};
    return ::stat(file.c_str(), &status) == 0 ? IdentityFrom(status) : FileIdentity{};
}

bool ListFolder(const fs::path& folder,
                const std::function<void(std::string_view name, bool isFolder, FileIdentity identity)>& visit) {
    DIR* const listing = ::opendir(folder.c_str());
    if (listing == nullptr)
        return false;
    struct stat folderStatus {};
    const std::uint64_t device = ::fstat(::dirfd(listing), &folderStatus) == 0 ? IdentityFrom(folderStatus).device : 0;
    bool complete = true;
    for (;;) {
        errno = 0;
        const dirent* const entry = ::readdir(listing);
        if (entry == nullptr) {
            complete = errno == 0;
            break;
        }
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        bool isFolder = entry->d_type == DT_DIR;
        FileIdentity identity{device, device == 0 ? 0 : static_cast<std::uint64_t>(entry->d_ino)};
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {  // the kind behind it
            struct stat status {};
            const bool read = ::fstatat(::dirfd(listing), entry->d_name, &status, 0) == 0;
            isFolder = read && S_ISDIR(status.st_mode);
            identity = read ? IdentityFrom(status) : FileIdentity{};
        }
        visit(name, isFolder, identity);
    }
    ::closedir(listing);
    return complete;
}

bool ProcessHasEnded(long process) {
    // Only a process that does not exist any more; one that this user may not signal still runs.
    return process != ::getpid() && ::kill(static_cast<pid_t>(process), 0) != 0 && errno == ESRCH;
}

std::size_t RemoveLeftoverTemporaryFiles(const fs::path& folder) {
    std::size_t removed = 0;
    ListFolder(folder, [&](std::string_view name, bool, FileIdentity) {
        if (!IsLeftoverTemporaryName(name))
            return;
        const fs::path path = folder / name;
        // Opened without following a link; only this user's regular files that hold (the start
        // of) a text the writers write.
        Descriptor opened(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        struct stat status {};
        if (!opened.isOpen() || ::fstat(opened.get(), &status) != 0 || !S_ISREG(status.st_mode) ||
            status.st_uid != ::geteuid())
            return;
        char start[kExportStartBytes] = {};
        const ssize_t count = ::read(opened.get(), start, sizeof start);
        if (count < 0 || !BeginsAsWrittenFile(std::string_view(start, static_cast<std::size_t>(count))))
            return;
        if (::unlink(path.c_str()) == 0)
            ++removed;
    });
    return removed;
}

}  // namespace emission::batch
