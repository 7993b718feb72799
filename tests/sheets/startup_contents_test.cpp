/*
 * Checks the workbook as FillStartupContents leaves it and what ClearTestData then takes away.
 * Each test builds its own book, so the edits of one never reach another. In both sheets column 0
 * holds the row labels and row 0 the mode numbers, which makes a mode's number also its column;
 * calls take the column first, then the row.
 */
#include "sheets/startup_contents.h"

#include <gtest/gtest.h>

namespace emission {
namespace {

Workbook StartedBook() {
    Workbook book;
    FillStartupContents(book);
    return book;
}

TEST(StartupContentsTest, LabelsModeNumbersAndFactors) {
    const Workbook book = StartedBook();
    const Sheet& data = book.testData;
    const Sheet& results = book.results;
    EXPECT_EQ(data.colCount(), 14);
    EXPECT_EQ(data.rowCount(), 11);
    EXPECT_EQ(results.rowCount(), 24);
    EXPECT_EQ(data.text(0, 0), "MODE");
    EXPECT_EQ(results.text(0, 0), "MODE");
    EXPECT_EQ(data.text(0, 3), "T_Air_\xA1\xE6");  // T_Air_℃ in code page 936
    EXPECT_EQ(data.text(0, 10), "WF_g_13");
    EXPECT_EQ(results.text(0, 7), "NOX_WET");
    EXPECT_EQ(results.text(0, 23), "TATLE");
    for (int mode = 1; mode <= 13; ++mode) {
        EXPECT_EQ(data.text(mode, 0), std::to_string(mode));
        EXPECT_EQ(results.text(mode, 0), std::to_string(mode));
        for (int row = 1; row <= 9; ++row)
            EXPECT_EQ(data.text(mode, row), "");
        for (int row = 1; row <= 23; ++row)
            EXPECT_EQ(results.text(mode, row), "");
    }
    // Weighting factors of modes 1 to 13, at index mode - 1. They add up to 0.9999, not exactly 1,
    // and are compared as text, so "0.1" and "0.10" would differ.
    const char* factors[] = {"0.0833", "0.08", "0.08", "0.08", "0.08", "0.25", "0.0833",
                             "0.1",    "0.02", "0.02", "0.02", "0.02", "0.0833"};
    for (int mode = 1; mode <= 13; ++mode)
        EXPECT_EQ(data.text(mode, 10), factors[mode - 1]);
}

TEST(StartupContentsTest, StateStartValues) {
    const WorkbookState state = StartedBook().state;
    EXPECT_EQ(state.ModeCount, 13);
    EXPECT_EQ(state.CoBasis, 1);
    EXPECT_EQ(state.HcBasis, 0);
    EXPECT_EQ(state.NoxBasis, 0);
    EXPECT_EQ(state.PmText, "");
}

TEST(ClearTestDataTest, EmptiesMeasuredRowsOfTheShownModesOnly) {
    Workbook book = StartedBook();
    for (int col = 1; col <= 13; ++col)
        for (int row = 1; row <= 9; ++row)
            book.testData.setText(col, row, "7");
    book.testData.setText(4, 10, "0.5");  // an edited weight
    book.results.setText(1, 1, "620");
    // Column 0 counts too, so 9 columns show modes 1 to 8; modes 9 to 13 stay stored but hidden,
    // and the clear must leave their texts alone.
    book.testData.setColCount(9);  // eight modes shown

    ClearTestData(book);

    for (int row = 1; row <= 9; ++row) {
        for (int col = 1; col <= 8; ++col)
            EXPECT_EQ(book.testData.text(col, row), "") << col << "," << row;
        for (int col = 9; col <= 13; ++col)
            EXPECT_EQ(book.testData.text(col, row), "7") << col << "," << row;
    }
    // Row 10 lies outside the cleared rows 1 to 9, so the edited weight survives, as do labels,
    // mode numbers and results.
    EXPECT_EQ(book.testData.text(4, 10), "0.5");
    EXPECT_EQ(book.testData.text(0, 1), "Bh_kg/h");
    EXPECT_EQ(book.testData.text(1, 0), "1");
    EXPECT_EQ(book.results.text(1, 1), "620");
}

}  // namespace
}  // namespace emission
