/*
 * Tests how a release on the data sheet targets a gas and how the basis selector then reads and
 * writes that gas's flag. DecideDataSheetRelease stores the target in the form state, and
 * BasisSelectorItem and StoreBasisChoice act on the flag it points to, so without an earlier
 * release there is nothing to show or store.
 */
#include "sheets/basis_selection.h"

#include <gtest/gtest.h>

#include "sheets/startup_contents.h"

namespace emission {
namespace {

struct ReleaseCase {
    int col;
    int row;
    DataSheetRelease action;
    std::int32_t basisTarget;  // after the release; 2 was the target before it
};

TEST(DataSheetReleaseTest, DecisionTable) {
    using enum DataSheetRelease;
    // Rows 6 to 8 of column 0 set the target to row - 5. Every other cell listed, including those
    // at -1, must leave it at 2. Row 7 also yields 2, so rows 6 and 8 are what prove that the
    // target is written.
    const ReleaseCase cases[] = {
        {0, 6, ShowBasisSelector, 1},  {0, 7, ShowBasisSelector, 2},  {0, 8, ShowBasisSelector, 3},
        {0, 10, SwitchCycle, 2},       {0, 0, HideBasisSelector, 2},  {0, 5, HideBasisSelector, 2},
        {0, 9, HideBasisSelector, 2},  {1, 6, HideBasisSelector, 2},  {3, 0, HideBasisSelector, 2},
        {1, 10, HideBasisSelector, 2}, {13, 10, HideBasisSelector, 2}, {-1, -1, HideBasisSelector, 2},
        {-1, 6, HideBasisSelector, 2}, {0, -1, HideBasisSelector, 2}, {-1, 10, HideBasisSelector, 2},
    };
    for (const ReleaseCase& release : cases) {
        SCOPED_TRACE(testing::Message() << "cell " << release.col << "," << release.row);
        FormState state;
        state.BasisTarget = 2;
        EXPECT_EQ(DecideDataSheetRelease(state, release.col, release.row), release.action);
        EXPECT_EQ(state.BasisTarget, release.basisTarget);
    }
}

TEST(BasisSelectorTest, OpensOnTheTargetedFlagAndStoresEveryChange) {
    Workbook book;
    FillStartupContents(book);
    FormState& state = book.state;
    EXPECT_EQ(BasisSelectorItem(state), std::nullopt);  // no gas targeted yet

    DecideDataSheetRelease(state, 0, 6);
    EXPECT_EQ(BasisSelectorItem(state), 1);  // CO starts on the wet basis
    StoreBasisChoice(state, 0);
    EXPECT_EQ(state.CoBasis, 0);
    EXPECT_EQ(BasisSelectorItem(state), 0);

    DecideDataSheetRelease(state, 0, 7);
    EXPECT_EQ(BasisSelectorItem(state), 0);
    StoreBasisChoice(state, 1);
    EXPECT_EQ(state.HcBasis, 1);

    DecideDataSheetRelease(state, 0, 8);
    EXPECT_EQ(BasisSelectorItem(state), 0);
    // The -1 is stored as it comes, so a basis flag can hold a value other than 0 and 1.
    StoreBasisChoice(state, -1);  // an edit of the text that picks no item
    EXPECT_EQ(state.NoxBasis, -1);
    EXPECT_EQ(BasisSelectorItem(state), -1);

    // Storing for NOx must leave the flags of the gases targeted earlier alone.
    EXPECT_EQ(state.CoBasis, 0);
    EXPECT_EQ(state.HcBasis, 1);
}

// CO is the telling flag: it starts at 1, so a stray store of 0 would show there, while HC and NOx
// are 0 already.
TEST(BasisSelectorTest, ChangeWithoutTargetStoresNothing) {
    Workbook book;
    FillStartupContents(book);
    StoreBasisChoice(book.state, 0);
    EXPECT_EQ(book.state.CoBasis, 1);
    EXPECT_EQ(book.state.HcBasis, 0);
    EXPECT_EQ(book.state.NoxBasis, 0);
}

}  // namespace
}  // namespace emission
