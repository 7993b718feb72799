/*
 * Checks, without a window, what a mouse release on the data sheet leads to.
 * DecideDataSheetRelease returns the action and updates the basis target passed to it, and
 * TargetGas turns such a target into a gas.
 */
#include "ui/data_sheet_release.h"

#include <gtest/gtest.h>

namespace emission::ui {
namespace {

struct ReleaseCase {
    int col;
    int row;
    DataSheetRelease action;
    std::int32_t basisTarget;  // after the release; 2 was the target before it
};

TEST(DataSheetReleaseTest, DecisionTable) {
    using enum DataSheetRelease;
    // Rows 6 to 8 of column 0 set the target to the row minus 5, so row 8 gives 3. A coordinate of
    // -1 hides the selector even beside a heading row.
    const ReleaseCase cases[] = {
        {0, 6, ShowBasisSelector, 1},  {0, 7, ShowBasisSelector, 2},  {0, 8, ShowBasisSelector, 3},
        {0, 10, SwitchCycle, 2},       {0, 0, HideBasisSelector, 2},  {0, 5, HideBasisSelector, 2},
        {0, 9, HideBasisSelector, 2},  {1, 6, HideBasisSelector, 2},  {3, 0, HideBasisSelector, 2},
        {1, 10, HideBasisSelector, 2}, {13, 10, HideBasisSelector, 2}, {-1, -1, HideBasisSelector, 2},
        {-1, 6, HideBasisSelector, 2}, {0, -1, HideBasisSelector, 2}, {-1, 10, HideBasisSelector, 2},
    };
    for (const ReleaseCase& release : cases) {
        SCOPED_TRACE(testing::Message() << "cell " << release.col << "," << release.row);
        // Reset for each case, because the call may change it.
        std::int32_t basisTarget = 2;
        EXPECT_EQ(DecideDataSheetRelease(basisTarget, release.col, release.row), release.action);
        EXPECT_EQ(basisTarget, release.basisTarget);
    }
}

TEST(DataSheetReleaseTest, TargetNamesAGasOnlyFromOneToThree) {
    EXPECT_EQ(TargetGas(1), Gas::Co);
    EXPECT_EQ(TargetGas(2), Gas::Hc);
    EXPECT_EQ(TargetGas(3), Gas::Nox);
    for (const std::int32_t none : {0, -1, 4})
        EXPECT_EQ(TargetGas(none), std::nullopt) << none;
}

}  // namespace
}  // namespace emission::ui
