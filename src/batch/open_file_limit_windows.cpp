#include "batch/open_file_limit.h"

#include <cstdio>

namespace emission::batch {

// Windows: the C runtime's limit on its open files, raised to the most the runtime takes (8,192
// for the Universal C Runtime, 2,048 for the older msvcrt.dll). Result files wait for their commit
// closed, by name, so they count against no limit.
void RaiseOpenFileLimit() {
    if (_setmaxstdio(8192) == -1)
        _setmaxstdio(2048);
}

// Its table of open files is the runtime's own, set by _setmaxstdio.
void ReserveOpenFiles(std::size_t) {}

}  // namespace emission::batch
