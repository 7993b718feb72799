/*
 * Runs ComputeResultSheet on small workbooks and compares the texts it leaves in the result cells,
 * so a change in the last digit or in the formatting already fails. Columns of the result sheet
 * stand for modes and rows for steps of the calculation, except in row 23, the result line, whose
 * first five columns hold CO, HC, NOx, PM and the unit. Cells are written one by one while the run
 * proceeds, which lets the failure tests read from old and new texts how far a run came before it
 * stopped.
 */
#include "calc/compute_run.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "number/extended.h"
#include "number/number_text.h"
#include "test_book.h"

namespace emission {
namespace {

using testing::MakeBook;
using testing::ModeInput;
using testing::SetMode;

// The worked one-mode example: every stored text, to the last digit.
TEST(ComputeRunTest, WorkedOneModeExample) {
    Workbook book = MakeBook(1);
    SetMode(book, 1, ModeInput{});
    ComputeResultSheet(book);

    // Rows 15 to 17 hold the mode's weighted values and rows 18 to 20 and 22 the running sums,
    // which with a single mode equal the weighted values themselves. The result line divides by
    // the power sum: 13.487538102324 / 8 gives 1.6859 after rounding to four decimals.
    const std::map<int, std::string> expected{
        {1, "620"},                {2, "3.165054609375"},     {3, "0.15825273046875"},
        {4, "0.984465652717358"},  {5, "599.905048361719"},   {6, "281.4970718611"},
        {7, "800"},                {8, "100"},                {9, "168.59422627905"},
        {10, "29.636"},            {11, "0.158904583525437"}, {12, "-0.0103155935466505"},
        {13, "0.870633454372977"}, {14, "685.320864876598"},  {15, "13.487538102324"},
        {16, "2.37088"},           {17, "54.8256691901278"},  {18, "13.487538102324"},
        {19, "2.37088"},           {20, "54.8256691901278"},  {21, "8"},
        {22, "8"},                 {23, "CO:1.6859"}};
    for (const auto& [row, text] : expected)
        EXPECT_EQ(book.results.text(1, row), text) << "row " << row;
    EXPECT_EQ(book.results.text(2, 23), "HC:0.2964");
    EXPECT_EQ(book.results.text(3, 23), "NOx:6.8532");
    EXPECT_EQ(book.results.text(4, 23), "");
    EXPECT_EQ(book.results.text(5, 23), "g/kW.h");
}

// Running sums over five modes are formed from the stored text of the previous sum.
TEST(ComputeRunTest, FiveModeRunningSumsAndResultLine) {
    Workbook book = MakeBook(5);
    const char* wf[] = {"0.05", "0.25", "0.30", "0.30", "0.10"};
    for (int i = 0; i < 5; ++i) {
        SetMode(book, i + 1,
                ModeInput{.Bh = std::to_string(5 + 7 * i), .Gah = std::to_string(300 + 55 * i),
                          .T = FormatGeneral(18 + 1.5 * i), .Pa = "1005.3",
                          .PHI = std::to_string(40 + 3 * i), .CO = std::to_string(150 + 90 * i),
                          .HC = std::to_string(60 - 7 * i), .NOX = std::to_string(400 + 130 * i),
                          .P = std::to_string(20 + 25 * i), .WF = wf[i]});
    }
    book.state.PmText = "0.12";
    ComputeResultSheet(book);

    // Row 22 can be followed by hand: the powers 20, 45, 70, 95 and 120 times their weights give
    // 1, 11.25, 21, 28.5 and 12, which add up to 1, 12.25, 33.25, 61.75 and 73.75.
    const std::map<int, std::vector<std::string>> sums{
        {18, {"2.14158622061991", "22.0825708527805", "59.5918433757004", "113.171688616476", "137.216731425889"}},
        {19, {"0.43737", "2.7617645", "5.5916201", "8.3375867", "9.1834555"}},
        {20, {"8.4005558160212", "76.0881420833187", "195.972618553637", "362.856144434388", "437.110577736736"}},
        {22, {"1", "12.25", "33.25", "61.75", "73.75"}}};
    for (const auto& [row, texts] : sums)
        for (int col = 1; col <= 5; ++col)
            EXPECT_EQ(book.results.text(col, row), texts[col - 1]) << "row " << row << " col " << col;
    // The last column's sums over the last power sum: 137.216731425889 / 73.75 = 1.8606 for CO.
    EXPECT_EQ(book.results.text(1, 23), "CO:1.8606");
    EXPECT_EQ(book.results.text(2, 23), "HC:0.1245");
    EXPECT_EQ(book.results.text(3, 23), "NOx:5.9269");
    EXPECT_EQ(book.results.text(4, 23), "PM:0.12");
    EXPECT_EQ(book.results.text(6, 1), "");  // nothing beyond the cycle's modes
}

// A failure stops the run at its cell: earlier cells hold new texts, the rest keep the old ones.
TEST(ComputeRunTest, FailureStopsAtTheFailingCell) {
    struct Case {
        const char* name;
        std::function<void(Workbook&)> spoil;
        int failCol, failRow;
    };
    // The failing cell is the first one that needs the spoilt input, which may be far down the
    // column: the power in input row 9 is not needed before row 21. With zero dry air, a wet CO
    // basis fails at row 6, while the dry one gets past it and fails at row 11. 1E309 lies above
    // the largest double, about 1.8E308, so there the first cell already fails.
    const Case cases[] = {
        {"empty cell", [](Workbook& b) { b.testData.setText(2, 9, ""); }, 2, 21},
        {"text that is no number", [](Workbook& b) { b.testData.setText(3, 5, "5O"); }, 3, 3},
        {"zero dry air, wet CO", [](Workbook& b) { b.testData.setText(2, 2, "0"); }, 2, 6},
        {"zero dry air, all dry", [](Workbook& b) {
             b.testData.setText(2, 2, "0");
             b.state.CoBasis = 0;
         }, 2, 11},
        {"zero pressure", [](Workbook& b) { b.testData.setText(3, 4, "0"); }, 3, 5},
        {"double overflow", [](Workbook& b) { b.testData.setText(1, 1, "1E309"); }, 1, 1},
    };
    // The order in which a mode's cells are written. Row 21 follows row 17 directly because rows
    // 18 to 20 and 22 are sums, formed in a later pass over the modes.
    const int order[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 21};
    for (const Case& c : cases) {
        Workbook book = MakeBook(3);
        for (int col = 1; col <= 3; ++col)
            SetMode(book, col, ModeInput{});
        for (int col = 1; col <= 3; ++col)
            for (int row = 1; row <= 23; ++row)
                book.results.setText(col, row, "old");
        c.spoil(book);

        EXPECT_ANY_THROW(ComputeResultSheet(book)) << c.name;
        // Declared outside the column loop so that it stays false after the failing cell, and the
        // columns of later modes must be untouched too.
        bool beforeFailure = true;
        for (int col = 1; col <= 3; ++col) {
            for (int row : order) {
                if (col == c.failCol && row == c.failRow)
                    beforeFailure = false;
                const std::string& text = book.results.text(col, row);
                if (beforeFailure)
                    EXPECT_NE(text, "old") << c.name << " col " << col << " row " << row;
                else
                    EXPECT_EQ(text, "old") << c.name << " col " << col << " row " << row;
            }
            // The sums and the result line stay old even in columns before the failing one, as
            // they wait until every mode has its own cells.
            for (int row : {18, 19, 20, 22, 23})
                EXPECT_EQ(book.results.text(col, row), "old") << c.name;
        }
    }
}

// With no power in either mode the sums are still formed and stored, row 20 being twice
// 54.8256691901278. Only the division by the zero in row 22 fails, before a cell of the result
// line is written.
TEST(ComputeRunTest, ZeroPowerSumFailsAtTheResultLineOnly) {
    Workbook book = MakeBook(2);
    SetMode(book, 1, ModeInput{.P = "0"});
    SetMode(book, 2, ModeInput{.P = "0"});
    for (int col = 1; col <= 5; ++col)
        book.results.setText(col, 23, "old");
    EXPECT_THROW(ComputeResultSheet(book), ArithmeticError);
    EXPECT_EQ(book.results.text(2, 22), "0");
    EXPECT_EQ(book.results.text(2, 20), "109.651338380256");
    for (int col = 1; col <= 5; ++col)
        EXPECT_EQ(book.results.text(col, 23), "old");
}

// The PM text is not converted here, so "abc" passes through behind its prefix. Clearing it does
// not clear the cell: a second run on the same book leaves "PM:abc" standing. The negative CO
// input shows that the sign survives to the result line.
TEST(ComputeRunTest, PmTextIsWrittenAsTypedAndAnEmptyOneKeepsTheCell) {
    Workbook book = MakeBook(1);
    SetMode(book, 1, ModeInput{.CO = "-300"});
    book.state.PmText = "abc";
    ComputeResultSheet(book);
    EXPECT_EQ(book.results.text(4, 23), "PM:abc");
    EXPECT_EQ(book.results.text(1, 23), "CO:-1.6859");

    book.state.PmText.clear();
    ComputeResultSheet(book);
    EXPECT_EQ(book.results.text(4, 23), "PM:abc");
}

TEST(ComputeRunTest, CommaSeparatorReadsAndWritesCommas) {
    Workbook book = MakeBook(1);
    book.DecimalSeparator = ',';
    SetMode(book, 1, ModeInput{.WF = "0.08"});
    EXPECT_THROW(ComputeResultSheet(book), ConversionError);  // built-in factor texts use "."
    // Only the weight is retyped, so the other default texts of ModeInput have to convert with a
    // comma as separator just as they are.
    book.testData.setText(1, 10, "0,08");
    ComputeResultSheet(book);
    EXPECT_EQ(book.results.text(1, 2), "3,165054609375");
    EXPECT_EQ(book.results.text(1, 23), "CO:1,6859");
}

}  // namespace
}  // namespace emission
