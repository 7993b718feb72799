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
    // Only a process that does not exist any more; one that runs (or that this user may not
    // signal) may still be writing.
    return process && (*process < 0 || (*process != ::getpid() && ::kill(static_cast<pid_t>(*process), 0) != 0 &&
                                        errno == ESRCH));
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

bool ListFolder(const fs::path& folder, const std::function<void(std::string_view name, bool isFolder)>& visit) {
    DIR* const listing = ::opendir(folder.c_str());
    if (listing == nullptr)
        return false;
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
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {  // the kind behind it
            struct stat status {};
            isFolder = ::fstatat(::dirfd(listing), entry->d_name, &status, 0) == 0 && S_ISDIR(status.st_mode);
        }
        visit(name, isFolder);
    }
    ::closedir(listing);
    return complete;
}

std::size_t RemoveLeftoverTemporaryFiles(const fs::path& folder) {
    std::size_t removed = 0;
    ListFolder(folder, [&](std::string_view name, bool) {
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
