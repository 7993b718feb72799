#pragma once

#include <cstdint>
#include <optional>

#include "sheets/form_state.h"

namespace emission {

// What a mouse release over the test-data sheet does.
enum class DataSheetRelease {
    ShowBasisSelector,  // over the released heading, showing BasisSelectorItem
    SwitchCycle,        // the heading of row 10 (StepCycle); the selector stays as it is
    HideBasisSelector,  // any other cell, and a point outside the cells
};

// Decides a release from the cell under the release point (column and row -1 outside the
// cells). A release on the heading of CO, HC or NOx (rows 6, 7, 8 of column 0) sets
// BasisTarget to 1, 2 or 3; nothing else is changed.
DataSheetRelease DecideDataSheetRelease(FormState& state, int col, int row);

// The item the selector shows when it opens: the value of the flag that BasisTarget names
// (CoBasis, HcBasis, NoxBasis for 1, 2, 3); none when no gas is targeted.
std::optional<std::int32_t> BasisSelectorItem(const FormState& state);

// A change of the selector, a choice or an edit of its text: stores its current item index,
// -1 for none, into the flag that BasisTarget names. Without a target nothing is stored.
void StoreBasisChoice(FormState& state, std::int32_t itemIndex);

}  // namespace emission
