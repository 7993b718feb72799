/*
 * Checks that a snapshot of the test data can be taken, compared and put back. A snapshot covers
 * the test data sheet with its hidden columns, the mode count and the column counts of both
 * sheets, but not the result texts. HoldsTestData, tested last, has a narrower view: it looks only
 * at the cells that ClearTestData would empty.
 */
#include "sheets/test_data_snapshot.h"

#include <gtest/gtest.h>

#include <string>

#include "sheets/cycle_switch.h"
#include "sheets/cycle_table.h"
#include "sheets/startup_contents.h"

namespace emission {
namespace {

Workbook StartedBookWithData() {
    Workbook book;
    FillStartupContents(book);
    // Each text names its cell as column * 100 + row, so a value put back in the wrong place shows
    // up: column 13, row 9 holds "1309".
    for (int col = 1; col <= kMaxModeCount; ++col)
        for (int row = 1; row <= 9; ++row)
            book.testData.setText(col, row, std::to_string(col * 100 + row));
    book.testData.setText(3, 10, "0.5");  // an edited weighting factor
    return book;
}

// A switch to the cycle as the window makes it: the clear command follows.
void SwitchTo(Workbook& book, const CycleDefinition& cycle) {
    SetCycle(book, cycle);
    ClearTestData(book);
}

TEST(TestDataSnapshotTest, RestoringBringsBackACycleSwitchedAwayWithItsClearedData) {
    Workbook book = StartedBookWithData();
    book.results.setText(4, 9, "result");
    const Workbook before = book;
    const TestDataSnapshot snapshot = TakeTestDataSnapshot(book);

    // The second switch starts from an already switched and cleared book, so restoring has to go
    // back past both, from 5 modes to 13.
    SwitchTo(book, Cycle8());
    SwitchTo(book, Cycle5());
    book.results.setText(4, 9, "computed later");
    ASSERT_EQ(book.state.ModeCount, 5);
    EXPECT_FALSE(TakeTestDataSnapshot(book) == snapshot);

    RestoreTestDataSnapshot(book, snapshot);
    EXPECT_TRUE(TakeTestDataSnapshot(book) == snapshot);
    EXPECT_TRUE(book.testData == before.testData);
    EXPECT_EQ(book.testData.text(0, 10), "WF_g_13");
    EXPECT_EQ(book.testData.text(3, 10), "0.5");
    EXPECT_EQ(book.testData.text(13, 9), "1309");
    EXPECT_EQ(book.state.ModeCount, 13);
    EXPECT_EQ(book.testData.colCount(), 14);
    // The result sheet's width comes back with the snapshot, though its texts do not.
    EXPECT_EQ(book.results.colCount(), 14);
    EXPECT_EQ(book.results.text(4, 9), "computed later") << "results are not test data";
}

TEST(TestDataSnapshotTest, SnapshotsDifferInAnyCellOrCount) {
    const Workbook book = StartedBookWithData();
    const TestDataSnapshot original = TakeTestDataSnapshot(book);
    // One edit that a snapshot must notice, applied to a fresh copy of the book so that each is
    // judged alone.
    struct Change {
        const char* what;
        void (*apply)(Workbook&);
    };
    // The hidden cell is in column 14, because 14 shown columns end at column 13.
    const Change changes[] = {
        {"data cell", [](Workbook& b) { b.testData.setText(5, 5, "x"); }},
        {"weighting factor", [](Workbook& b) { b.testData.setText(1, 10, "0.1"); }},
        {"row 10 heading", [](Workbook& b) { b.testData.setText(0, 10, "WF_g_8"); }},
        {"hidden cell", [](Workbook& b) { b.testData.setText(14, 2, "x"); }},
        {"column count", [](Workbook& b) { b.testData.setColCount(9); }},
        {"mode count", [](Workbook& b) { b.state.ModeCount = 8; }},
        {"result columns", [](Workbook& b) { b.results.setColCount(6); }},
    };
    for (const Change& change : changes) {
        Workbook changed = book;
        change.apply(changed);
        EXPECT_FALSE(TakeTestDataSnapshot(changed) == original) << change.what;
    }
    Workbook rewritten = book;
    rewritten.testData.setText(14, 3, "");  // a cell written empty equals one never written
    rewritten.results.setText(1, 1, "results do not count");
    EXPECT_TRUE(TakeTestDataSnapshot(rewritten) == original);
}

TEST(TestDataSnapshotTest, HoldsTestDataLooksAtRowsOneToNineOfTheShownModes) {
    Workbook book;
    FillStartupContents(book);
    EXPECT_FALSE(HoldsTestData(book)) << "weighting factors and headings are no test data";
    book.testData.setText(13, 9, "1");
    EXPECT_TRUE(HoldsTestData(book));
    // Nine columns end at mode 8, so the only entry, in column 13, drops out of sight without
    // being erased.
    book.testData.setColCount(9);
    EXPECT_FALSE(HoldsTestData(book)) << "a hidden column is never saved";
    // A lone space already counts as data, though it is no number.
    book.testData.setText(8, 1, " ");
    EXPECT_TRUE(HoldsTestData(book));
    ClearTestData(book);
    EXPECT_FALSE(HoldsTestData(book));
}

}  // namespace
}  // namespace emission
