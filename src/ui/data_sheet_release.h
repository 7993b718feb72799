#pragma once

#include <cstdint>
#include <optional>

#include "sheets/gas_basis.h"

namespace emission::ui {

// What a mouse release over the test-data sheet does.
enum class DataSheetRelease {
    ShowBasisSelector,  // over the released heading, showing the targeted gas's basis
    SwitchCycle,        // the heading of row 10; the selector stays as it is
    HideBasisSelector,  // any other cell, and a point outside the cells
};

// Decides a release from the cell under the release point (column and row -1 outside the
// cells). A release on the heading of CO, HC or NOx (rows 6, 7, 8 of column 0) sets
// basisTarget to 1, 2 or 3; nothing else is changed.
DataSheetRelease DecideDataSheetRelease(std::int32_t& basisTarget, int col, int row);

// The gas a basis target names (1 CO, 2 HC, 3 NOx); none for any other value.
std::optional<Gas> TargetGas(std::int32_t basisTarget);

}  // namespace emission::ui
