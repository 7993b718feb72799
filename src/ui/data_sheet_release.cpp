/*
 * Turns the cell under a mouse release into an action, and a stored basis target back into its
 * gas. Both directions share one numbering, array position plus one, so the two arrays must keep
 * the same order.
 */
#include "ui/data_sheet_release.h"

#include <array>

#include "sheets/sheet_layout.h"

namespace emission::ui {

namespace {

// The gas headings of column 0, in the order of the basis targets 1, 2, 3.
constexpr std::array<Gas, 3> kTargetGases{Gas::Co, Gas::Hc, Gas::Nox};
constexpr std::array<int, 3> kGasHeadingRows{data_row::kCo, data_row::kHc, data_row::kNox};

}  // namespace

DataSheetRelease DecideDataSheetRelease(std::int32_t& basisTarget, int col, int row) {
    if (col != kHeadingCol)
        return DataSheetRelease::HideBasisSelector;
    for (std::size_t i = 0; i < kGasHeadingRows.size(); ++i) {
        if (row == kGasHeadingRows[i]) {
            // A release on the HC heading matches at i = 1 and stores 2, which TargetGas maps back
            // to kTargetGases[1].
            basisTarget = static_cast<std::int32_t>(i) + 1;
            return DataSheetRelease::ShowBasisSelector;
        }
    }
    return row == data_row::kFactor ? DataSheetRelease::SwitchCycle : DataSheetRelease::HideBasisSelector;
}

std::optional<Gas> TargetGas(std::int32_t basisTarget) {
    // Covers 0, the value before a gas heading was released, and keeps the index in range.
    if (basisTarget < 1 || basisTarget > static_cast<std::int32_t>(kTargetGases.size()))
        return std::nullopt;
    return kTargetGases[static_cast<std::size_t>(basisTarget) - 1];
}

}  // namespace emission::ui
