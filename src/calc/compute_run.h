#pragma once

#include "sheets/workbook.h"

namespace emission {

// Fills the result sheet for the current cycle: the per-mode rows of every mode column, the
// running sums and the result line. Stops at the first failure (the error passes to the
// caller) and leaves every cell written so far with its new text; nothing is rolled back.
void ComputeResultSheet(Workbook& book);

}  // namespace emission
