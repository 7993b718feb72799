#include "batch/open_file_limit.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace emission::batch {

void RaiseOpenFileLimit() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == limit.rlim_max)
        return;
    limit.rlim_cur = limit.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &limit);  // no harm done where it is refused
}

void ReserveOpenFiles(std::size_t count) {
    if (count == 0)
        return;
    // A descriptor numbered count - 1 makes the table that large; it stays so after the close.
    const int any = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (any < 0)
        return;
    if (const int highest = ::fcntl(any, F_DUPFD_CLOEXEC, static_cast<int>(count - 1)); highest >= 0)
        ::close(highest);
    ::close(any);
}

}  // namespace emission::batch
