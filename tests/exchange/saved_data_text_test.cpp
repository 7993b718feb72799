/*
 * Checks the text form of saved test data from both ends: the lines that BuildSavedDataLines makes
 * from a workbook, and the cells that ImportTestData reads back from them. StartedBook gives each
 * test a workbook set up for one cycle, and FileText joins the lines with CR LF into the text that
 * the import gets through a string stream. Cells that would break a line or field must raise
 * UnsavableCellText instead of giving lines.
 */
#include "exchange/saved_data_text.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "exchange/import_file.h"
#include "sheets/cycle_table.h"
#include "sheets/startup_contents.h"

namespace emission {
namespace {

// Mode m sits in column m and column 0 counts too, so the column count is one more than the mode
// count. Factor i goes to column i + 1, row 10.
Workbook StartedBook(const CycleDefinition& cycle) {
    Workbook book;
    FillStartupContents(book);
    book.state.ModeCount = cycle.modeCount;
    book.testData.setColCount(cycle.modeCount + 1);
    for (std::size_t i = 0; i < cycle.weightingFactors.size(); ++i)
        book.testData.setText(static_cast<int>(i) + 1, 10, cycle.weightingFactors[i]);
    return book;
}

std::string FileText(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

TEST(SavedDataTextTest, HeadingUnitsAndOneLinePerModeEachFieldClosedByATab) {
    Workbook book = StartedBook(Cycle5());
    for (int mode = 1; mode <= 5; ++mode)
        for (int row = 1; row <= 9; ++row)
            book.testData.setText(mode, row, std::to_string(mode) + "." + std::to_string(row));
    // Five modes leave columns 0 to 5, so column 6 is outside the grid and its text must not add
    // an eighth line.
    book.testData.setText(6, 1, "hidden");
    const std::vector<std::string> lines = BuildSavedDataLines(book);
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0], "BH\tAIRMASS\tT_AIR_IN\tP_AIR\tPHI\tCO\tHC\tNOX\tP\tWF\t");
    // The weighting factor has no unit, but its empty field still gets a closing tab, hence the
    // two tabs at the end.
    EXPECT_EQ(lines[1], "kg/h\tkg/h\t\xA1\xE6\tmbar\t%\tppm\tppm\tppm\tkW\t\t");
    EXPECT_EQ(lines[2], "1.1\t1.2\t1.3\t1.4\t1.5\t1.6\t1.7\t1.8\t1.9\t0.05\t");
    EXPECT_EQ(lines[6], "5.1\t5.2\t5.3\t5.4\t5.5\t5.6\t5.7\t5.8\t5.9\t0.10\t");
}

// Every kind of text that a cell can hold and a file can carry, in every cycle: the import of the
// saved text into a fresh workbook of the same cycle gives back every cell of rows 1 to 9, and
// leaves the fresh workbook's own weighting factors alone.
TEST(SavedDataTextTest, ImportOfTheSavedTextGivesBackEveryCellByteForByte) {
    const std::string texts[] = {"", " 12.5 ", "\xD6\xD0\xCE\xC4", "1,5", "\"q\"", "P", "NOX", "\x80\xFF", "-"};
    for (const CycleDefinition* cycle : {&Cycle13(), &Cycle8(), &Cycle5()}) {
        Workbook saved = StartedBook(*cycle);
        // Nine texts fill nine rows: the index gives row 1 " 12.5 " and row 9 the empty text, so
        // each mode carries the whole set.
        for (int mode = 1; mode <= cycle->modeCount; ++mode)
            for (int row = 1; row <= 9; ++row)
                saved.testData.setText(mode, row, texts[(mode * 9 + row) % std::size(texts)]);
        // This factor is changed in the saved workbook only, so an import that took row 10 from
        // the file would show up in the last check of the loop.
        saved.testData.setText(2, 10, "0.9");
        std::istringstream file(FileText(BuildSavedDataLines(saved)));

        Workbook fresh = StartedBook(*cycle);
        ImportTestData(fresh, file);
        for (int mode = 1; mode <= cycle->modeCount; ++mode) {
            for (int row = 1; row <= 9; ++row)
                EXPECT_EQ(fresh.testData.text(mode, row), saved.testData.text(mode, row))
                    << cycle->heading << " mode " << mode << " row " << row;
            EXPECT_EQ(fresh.testData.text(mode, 10), cycle->weightingFactors[mode - 1]);
        }
    }
}

TEST(SavedDataTextTest, ACellTheFileCannotCarryIsNamedBeforeAnythingIsBuilt) {
    // The text with a NUL needs its length given, since a plain literal would end at the NUL.
    // Splitting the literal keeps the 2 from joining the octal escape.
    const std::string breaking[] = {std::string("a\tb"), std::string("5\r\n7"), std::string("5\n"),
                                    std::string("1\0" "2", 3)};
    for (const std::string& text : breaking) {
        Workbook book = StartedBook(Cycle13());
        book.testData.setText(4, 7, "fine");
        book.testData.setText(6, 7, text);
        // A second bad cell, further left but one row lower. The error must still name column 6,
        // row 7, so the search goes row by row.
        book.testData.setText(2, 8, text);
        try {
            BuildSavedDataLines(book);
            ADD_FAILURE() << "no error for a cell holding a byte the import reads as a break";
        } catch (const UnsavableCellText& error) {
            EXPECT_EQ(error.col(), 6);
            EXPECT_EQ(error.row(), 7);
        }
    }
    Workbook factor = StartedBook(Cycle8());
    factor.testData.setText(8, 10, "0.1\r");
    EXPECT_THROW(BuildSavedDataLines(factor), UnsavableCellText) << "a weighting factor would split its line";
    // The factor is mended first, so that only the tab in column 9, beyond the eight modes, could
    // still cause an error.
    factor.testData.setText(8, 10, "0.1");
    factor.testData.setText(9, 3, "hidden\t");
    EXPECT_NO_THROW(BuildSavedDataLines(factor)) << "a hidden column is not saved";
}

}  // namespace
}  // namespace emission
