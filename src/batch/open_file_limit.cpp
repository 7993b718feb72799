#include "batch/open_file_limit.h"

#include <sys/resource.h>

namespace emission::batch {

void RaiseOpenFileLimit() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == limit.rlim_max)
        return;
    limit.rlim_cur = limit.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &limit);  // no harm done where it is refused
}

}  // namespace emission::batch
