#pragma once

#include "sheets/cycle_table.h"
#include "sheets/workbook.h"

namespace emission {

// The cycle that follows the one named by the heading of row 10, compared byte for byte in the
// order "WF_g_13" (to 8 modes), "WF_g_5" (to 13), "WF_g_8" (to 5); none for any other heading.
const CycleDefinition* NextCycle(const Workbook& book);

// Puts the workbook into the cycle: ModeCount, the column counts of both sheets (the modes and
// the heading column), the heading of row 10 and the weighting factors into row 10, column 1
// first. Cells beyond the new column counts keep their texts; the test data stays as it is.
void SetCycle(Workbook& book, const CycleDefinition& cycle);

}  // namespace emission
