#include "exchange/paste_row.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sheets/cycle_table.h"
#include "sheets/startup_contents.h"

namespace emission {
namespace {

constexpr const char* kOld = "old";

struct PasteCase {
    const char* name;
    std::string clipboard;
    int dataCol;
    int dataRow;
    int pastedRow;                     // the row the text must land in
    std::vector<std::string> written;  // columns 1 on; the rest of the sheet keeps its text
};

void PrintTo(const PasteCase& c, std::ostream* out) { *out << c.name; }

class PasteExamples : public ::testing::TestWithParam<PasteCase> {};

TEST_P(PasteExamples, WriteOneRowFromColumnOne) {
    const PasteCase& c = GetParam();
    Workbook book;
    FillStartupContents(book);
    for (int row = 1; row <= 10; ++row)
        for (int col = 1; col <= kMaxModeCount + 1; ++col)
            book.StringGrid1.setText(col, row, kOld);
    Workbook expected = book;
    for (std::size_t i = 0; i < c.written.size(); ++i)
        expected.StringGrid1.setText(static_cast<int>(i) + 1, c.pastedRow, c.written[i]);
    book.state.DataCol = c.dataCol;
    book.state.DataRow = c.dataRow;

    PasteRow(book, c.clipboard);

    for (int row = 0; row < kDataSheetRows; ++row)
        for (int col = 0; col <= kMaxModeCount + 2; ++col)
            EXPECT_EQ(book.StringGrid1.text(col, row), expected.StringGrid1.text(col, row))
                << "column " << col << ", row " << row;
    EXPECT_EQ(book.state.DataRow, c.pastedRow);
}

INSTANTIATE_TEST_SUITE_P(
    PasteRow, PasteExamples,
    ::testing::Values(
        PasteCase{"ThreeValues", "5\t6\t7", 2, 3, 3, {"5", "6", "7"}},
        PasteCase{"OuterTabsTrimmedSoValuesMoveLeft", "\t5\t6\t", 2, 3, 3, {"5", "6"}},
        PasteCase{"InnerEmptyFieldEmptiesItsCell", "5\t\t7", 2, 3, 3, {"5", "", "7"}},
        PasteCase{"BlanksAndLineBreakAroundValuesTrimmed", "5 \t 6\r\n", 2, 3, 3, {"5", "6"}},
        PasteCase{"TwoLinesLandInOneRow", "5\t6\r\n7\t8\r\n", 2, 3, 3, {"5", "6\r\n7", "8"}},
        PasteCase{"EmptyTextEmptiesColumnOne", "", 2, 3, 3, {""}},
        PasteCase{"TextWithoutTabWritesColumnOneOnly", " 12.5 kW ", 2, 3, 3, {"12.5 kW"}},
        PasteCase{"ControlCodesTrimmedChineseKept", "\x01 \xD6\xD0\xCE\xC4\x1F\t\xA1\xA1\x35\xA1\xA1", 2, 3, 3,
                  {"\xD6\xD0\xCE\xC4", "\xA1\xA1\x35\xA1\xA1"}},
        PasteCase{"NothingSelectedGoesToRowOne", "5\t6", 0, 0, 1, {"5", "6"}},
        PasteCase{"ColumnZeroFallsBackToRowOne", "5\t6", 0, 7, 1, {"5", "6"}},
        PasteCase{"RowZeroFallsBackToRowOne", "5\t6", 4, 0, 1, {"5", "6"}},
        PasteCase{"SelectedColumnIgnored", "5\t6", 9, 7, 7, {"5", "6"}},
        PasteCase{"WeightingFactorRowOverwritten", "0.2\t0.8", 1, 10, 10, {"0.2", "0.8"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PasteRow, FallbackSetsBothTrackersToOneAndKeepsThem) {
    Workbook book;
    FillStartupContents(book);
    book.state.DataCol = 6;
    PasteRow(book, "5");
    EXPECT_EQ(book.state.DataCol, 1);
    EXPECT_EQ(book.state.DataRow, 1);
    book.state.DataCol = 6;
    book.state.DataRow = 4;
    PasteRow(book, "7");
    EXPECT_EQ(book.state.DataCol, 6);  // a selection made, no fallback
    EXPECT_EQ(book.StringGrid1.text(1, 4), "7");
}

TEST(PasteRow, ValuesBeyondTheLastModeGoIntoHiddenColumns) {
    Workbook book;
    FillStartupContents(book);
    book.state.ModeCount = Cycle5().modeCount;
    book.StringGrid1.setColCount(6);
    book.state.DataCol = 1;
    book.state.DataRow = 2;
    PasteRow(book, "1\t2\t3\t4\t5\t6\t7\t8\t9\t10\t11\t12\t13");
    EXPECT_EQ(book.StringGrid1.colCount(), 6);
    for (int col = 1; col <= 13; ++col)
        EXPECT_EQ(book.StringGrid1.text(col, 2), std::to_string(col));
}

// Past column 13 no cycle ever shows a cell, so a row of many fields stores thirteen of them.
TEST(PasteRow, ValuesPastColumnThirteenAreNotStored) {
    for (const char* tail : {"", "\t", "\t15", "\t15\t16"}) {
        Workbook book;
        FillStartupContents(book);
        book.state.DataCol = 1;
        book.state.DataRow = 4;
        std::string row;
        for (int col = 1; col <= 14; ++col)
            row += std::to_string(col) + '\t';
        row += tail;
        PasteRow(book, row);
        for (int col = 1; col <= 13; ++col)
            EXPECT_EQ(book.StringGrid1.text(col, 4), std::to_string(col)) << tail;
        for (int col = 14; col <= 20; ++col)
            EXPECT_EQ(book.StringGrid1.text(col, 4), "") << "column " << col << ", tail " << tail;
    }
}

}  // namespace
}  // namespace emission
