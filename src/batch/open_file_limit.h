#pragma once

#include <cstddef>

namespace emission::batch {

// Raises this process's limit of open files to the most it may have: result files wait open,
// without a name, for their shared flush, and the common default of 1,024 would send most of
// them the slower way through named temporary files. Leaves the limit as it is where it cannot.
void RaiseOpenFileLimit();

// Grows this process's table of open files at once to hold `count` of them (at most the limit):
// called while no other thread runs. Grown later, as files are opened with other threads running,
// each doubling of the table waits for the kernel's read-copy-update grace period (6 to 16 ms
// measured), and every thread that opens a file meanwhile waits for it too. (Windows: nothing to
// do.)
void ReserveOpenFiles(std::size_t count);

}  // namespace emission::batch
