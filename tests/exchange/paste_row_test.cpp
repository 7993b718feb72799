/*
 * Checks how PasteRow turns clipboard text into cells of one row of the workbook's test data
 * sheet. The parameterised cases paste into a prefilled workbook and compare it cell by cell with
 * a copy edited by hand, so a stray write fails as well as a wrong value. Two further tests cover
 * rows with more values than the sheet shows or stores.
 */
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
    int row;                           // the row the text must land in
    std::vector<std::string> written;  // columns 1 on; the rest of the sheet keeps its text
};

// GoogleTest finds this overload by argument type and prints the case name instead of the struct's
// raw bytes.
void PrintTo(const PasteCase& c, std::ostream* out) { *out << c.name; }

class PasteExamples : public ::testing::TestWithParam<PasteCase> {};

TEST_P(PasteExamples, WriteOneRowFromColumnOne) {
    const PasteCase& c = GetParam();
    Workbook book;
    FillStartupContents(book);
    // With old text in place, a cell that was emptied can be told from one that was never touched.
    for (int row = 1; row <= 10; ++row)
        for (int col = 1; col <= kMaxModeCount + 1; ++col)
            book.testData.setText(col, row, kOld);
    Workbook expected = book;
    for (std::size_t i = 0; i < c.written.size(); ++i)
        expected.testData.setText(static_cast<int>(i) + 1, c.row, c.written[i]);

    PasteRow(book, c.row, c.clipboard);

    // Row 0, column 0 and one column past the prefilled ones are included to catch writes outside
    // the target.
    for (int row = 0; row < kDataSheetRows; ++row)
        for (int col = 0; col <= kMaxModeCount + 2; ++col)
            EXPECT_EQ(book.testData.text(col, row), expected.testData.text(col, row))
                << "column " << col << ", row " << row;
}

// Only tabs separate fields: "5\t6\r\n7\t8\r\n" gives "5", "6\r\n7" and "8", the last line break
// being trimmed.
INSTANTIATE_TEST_SUITE_P(
    PasteRow, PasteExamples,
    ::testing::Values(
        PasteCase{"ThreeValues", "5\t6\t7", 3, {"5", "6", "7"}},
        PasteCase{"OuterTabsTrimmedSoValuesMoveLeft", "\t5\t6\t", 3, {"5", "6"}},
        PasteCase{"InnerEmptyFieldEmptiesItsCell", "5\t\t7", 3, {"5", "", "7"}},
        PasteCase{"BlanksAndLineBreakAroundValuesTrimmed", "5 \t 6\r\n", 3, {"5", "6"}},
        PasteCase{"TwoLinesLandInOneRow", "5\t6\r\n7\t8\r\n", 3, {"5", "6\r\n7", "8"}},
        PasteCase{"EmptyTextEmptiesColumnOne", "", 3, {""}},
        PasteCase{"TextWithoutTabWritesColumnOneOnly", " 12.5 kW ", 3, {"12.5 kW"}},
        PasteCase{"ControlCodesTrimmedChineseKept", "\x01 \xD6\xD0\xCE\xC4\x1F\t\xA1\xA1\x35\xA1\xA1", 3,
                  {"\xD6\xD0\xCE\xC4", "\xA1\xA1\x35\xA1\xA1"}},
        PasteCase{"WeightingFactorRowOverwritten", "0.2\t0.8", 10, {"0.2", "0.8"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PasteRow, ValuesBeyondTheLastModeGoIntoHiddenColumns) {
    Workbook book;
    FillStartupContents(book);
    book.state.ModeCount = Cycle5().modeCount;
    // Columns count from 0, so six columns end at index 5 and values 6 to 13 land beyond them.
    book.testData.setColCount(6);
    PasteRow(book, 2, "1\t2\t3\t4\t5\t6\t7\t8\t9\t10\t11\t12\t13");
    EXPECT_EQ(book.testData.colCount(), 6);
    for (int col = 1; col <= 13; ++col)
        EXPECT_EQ(book.testData.text(col, 2), std::to_string(col));
}

// Past column 13 no cycle ever shows a cell, so a row of many fields stores thirteen of them.
TEST(PasteRow, ValuesPastColumnThirteenAreNotStored) {
    for (const char* tail : {"", "\t", "\t15", "\t15\t16"}) {
        Workbook book;
        FillStartupContents(book);
        std::string row;
        for (int col = 1; col <= 14; ++col)
            row += std::to_string(col) + '\t';
        // The row already ends in a tab, so "\t15" makes field 15 empty and puts "15" in field 16.
        row += tail;
        PasteRow(book, 4, row);
        for (int col = 1; col <= 13; ++col)
            EXPECT_EQ(book.testData.text(col, 4), std::to_string(col)) << tail;
        for (int col = 14; col <= 20; ++col)
            EXPECT_EQ(book.testData.text(col, 4), "") << "column " << col << ", tail " << tail;
    }
}

}  // namespace
}  // namespace emission
