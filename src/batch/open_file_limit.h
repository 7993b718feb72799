#pragma once

namespace emission::batch {

// Raises this process's limit of open files to the most it may have: result files wait open,
// without a name, for their shared flush, and the common default of 1,024 would send most of
// them the slower way through named temporary files. Leaves the limit as it is where it cannot.
void RaiseOpenFileLimit();

}  // namespace emission::batch
