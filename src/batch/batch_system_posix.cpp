#include "batch/batch_system.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <malloc.h>
#include <limits>
#include <sys/resource.h>
#include <unistd.h>

#include "exchange/line_file_writer.h"

namespace emission::batch {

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

}  // namespace

void CatchStopSignals() {
    struct sigaction action {};
    action.sa_handler = NoteStop;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;  // the run goes on after the signal until it stops by itself
    for (const int signal : {SIGINT, SIGTERM, SIGPIPE})
        ::sigaction(signal, &action, nullptr);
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

std::size_t WorkersForMemory() {
    rlimit memory{};
    if (::getrlimit(RLIMIT_AS, &memory) != 0 || memory.rlim_cur == RLIM_INFINITY)
        return 0;
#ifdef M_ARENA_MAX
    ::mallopt(M_ARENA_MAX, 1);
#endif
    // The address space in use now: the first number of /proc/self/statm, in pages.
    std::size_t usedPages = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%zu", &usedPages) != 1)
            usedPages = 0;
        std::fclose(statm);
    }
    const std::size_t used = usedPages * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    rlimit stack{};
    const std::size_t stackSize = ::getrlimit(RLIMIT_STACK, &stack) == 0 && stack.rlim_cur != RLIM_INFINITY
                                      ? static_cast<std::size_t>(stack.rlim_cur)
                                      : std::size_t{8} << 20;
    const std::size_t perWorker = stackSize + (std::size_t{4} << 20);
    const auto limit = static_cast<std::size_t>(memory.rlim_cur);
    return limit <= used ? 1 : std::max<std::size_t>(1, (limit - used) / 2 / perWorker);
}

std::size_t RemoveLeftoverTemporaryFiles(const std::filesystem::path& folder) {
    return RemoveLeftoverTemporaries(folder);
}

}  // namespace emission::batch
