/*
 * Handles mouse releases on the data sheet and lets one selector serve three flags in FormState. A
 * release on a gas heading records BasisTarget. Reading and storing the selector's item then both
 * turn that number into a flag through TargetFlag, so they depend on an earlier release.
 */
#include "sheets/basis_selection.h"

#include <array>

namespace emission {

namespace {

constexpr int kHeadingCol = 0;
constexpr int kFactorRow = 10;

// The gas headings of column 0 and the BasisTarget each one sets.
struct GasHeading {
    int row;
    std::int32_t basisTarget;
};
constexpr std::array<GasHeading, 3> kGasHeadings{{{6, 1}, {7, 2}, {8, 3}}};  // CO, HC, NOx

// The flag that BasisTarget names, or none.
template <typename State>
auto* TargetFlag(State& state) {
    switch (state.BasisTarget) {
        case 1: return &state.CoBasis;
        case 2: return &state.HcBasis;
        case 3: return &state.NoxBasis;
        // The cast gives this branch the same pointer type as the others, const or not, which the
        // deduced return type requires.
        default: return static_cast<decltype(&state.CoBasis)>(nullptr);
    }
}

}  // namespace

DataSheetRelease DecideDataSheetRelease(FormState& state, int col, int row) {
    for (const GasHeading& gas : kGasHeadings) {
        if (col == kHeadingCol && row == gas.row) {
            state.BasisTarget = gas.basisTarget;
            return DataSheetRelease::ShowBasisSelector;
        }
    }
    if (col != kHeadingCol || row != kFactorRow)
        return DataSheetRelease::HideBasisSelector;
    return DataSheetRelease::SwitchCycle;
}

std::optional<std::int32_t> BasisSelectorItem(const FormState& state) {
    if (const std::int32_t* flag = TargetFlag(state))
        return *flag;
    return std::nullopt;
}

void StoreBasisChoice(FormState& state, std::int32_t itemIndex) {
    if (std::int32_t* flag = TargetFlag(state))
        *flag = itemIndex;
}

}  // namespace emission
