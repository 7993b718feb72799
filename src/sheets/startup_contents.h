#pragma once

#include "sheets/workbook.h"

namespace emission {

// Sheet labels, mode numbers, the 13-mode weighting factors and the state start values:
// what a fresh evaluation starts from.
void FillStartupContents(Workbook& book);

// Empties rows 1 to 9 of the test-data sheet in its current mode columns; row 10, the headings,
// hidden columns, the result sheet and the state stay as they are.
void ClearTestData(Workbook& book);

// Whether rows 1 to 9 of the test-data sheet hold any text in its current mode columns: what
// the clear command would empty.
bool HoldsTestData(const Workbook& book);

}  // namespace emission
