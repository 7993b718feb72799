#include "batch/open_file_limit.h"

namespace emission::batch {

// Windows: result files wait for their commit closed, by name, so no limit of open files applies.
void RaiseOpenFileLimit() {}

}  // namespace emission::batch
