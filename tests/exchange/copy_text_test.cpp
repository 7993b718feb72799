/*
 * Checks how a block of sheet cells becomes copied text, and when a selection grows to the whole
 * sheet. A block is given as left column, top row, right column and bottom row, both ends
 * included. CopiedBlock settles which cells are taken and BuildCopyText turns a block into text,
 * so the two are checked apart.
 */
#include "exchange/copy_text.h"

#include <gtest/gtest.h>

#include <string>

namespace emission {
namespace {

// A 5 x 4 sheet (columns 0 to 4, rows 0 to 3) whose cells name themselves: "c,r".
Sheet NamedSheet() {
    Sheet sheet(5, 4);
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 6; ++col)
            sheet.setText(col, row, std::to_string(col) + "," + std::to_string(row));
    return sheet;
}

TEST(CopyTextTest, OneCellGivesItsWholeTextAlone) {
    Sheet sheet = NamedSheet();
    const std::string longText(300, '7');
    sheet.setText(2, 1, longText);
    EXPECT_EQ(BuildCopyText(sheet, {2, 1, 2, 1}), longText);
    sheet.setText(3, 2, "5\r\n6\t\"x\"");
    EXPECT_EQ(BuildCopyText(sheet, {3, 2, 3, 2}), "5\r\n6\t\"x\"") << "one cell is copied as it is";
}

TEST(CopyTextTest, ABlockGivesTabSeparatedRowsEachEndedByCrLf) {
    const Sheet sheet = NamedSheet();
    EXPECT_EQ(BuildCopyText(sheet, {1, 1, 3, 2}), "1,1\t2,1\t3,1\r\n1,2\t2,2\t3,2\r\n");
    // A block one column wide has no tabs, but it is still a table: each row ends in CR LF.
    EXPECT_EQ(BuildCopyText(sheet, {4, 1, 4, 3}), "4,1\r\n4,2\r\n4,3\r\n");
    EXPECT_EQ(BuildCopyText(sheet, {1, 3, 2, 3}), "1,3\t2,3\r\n");
}

TEST(CopyTextTest, CellsThatWouldBreakTheTableAreQuoted) {
    Sheet sheet(3, 2);
    const struct {
        std::string text;
        std::string copied;
    } cases[] = {
        {"", ""},
        {"plain 1.5", "plain 1.5"},
        {"\xD6\xD0\xCE\xC4", "\xD6\xD0\xCE\xC4"},
        {"5\r\n7", "\"5\r\n7\""},
        {"a\tb", "\"a\tb\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"\n", "\"\n\""},
    };
    for (const auto& c : cases) {
        sheet.setText(1, 1, c.text);
        // The neighbour makes the block two cells wide; a single cell would be copied raw, with no
        // quoting to check.
        sheet.setText(2, 1, "next");
        EXPECT_EQ(BuildCopyText(sheet, {1, 1, 2, 1}), c.copied + "\tnext\r\n") << c.text;
    }
}

TEST(CopyTextTest, EverySelectableCellMeansTheWholeSheetWithHeadings) {
    Sheet sheet = NamedSheet();
    EXPECT_EQ(WholeSheet(sheet), (CellBlock{0, 0, 4, 3}));
    EXPECT_EQ(CopiedBlock(sheet, {1, 1, 4, 3}), WholeSheet(sheet));
    // One row missing, or one column as in the next check, keeps the selection as it is.
    EXPECT_EQ(CopiedBlock(sheet, {1, 1, 4, 2}), (CellBlock{1, 1, 4, 2}));
    EXPECT_EQ(CopiedBlock(sheet, {2, 1, 4, 3}), (CellBlock{2, 1, 4, 3}));
    sheet.setColCount(3);  // the current column count decides; hidden cells are never copied
    // With three columns the selectable cells end at column 2, so this selection covers them all
    // and gains row 0 and column 0.
    EXPECT_EQ(CopiedBlock(sheet, {1, 1, 2, 3}), (CellBlock{0, 0, 2, 3}));
    EXPECT_EQ(BuildCopyText(sheet, WholeSheet(sheet)),
              "0,0\t1,0\t2,0\r\n0,1\t1,1\t2,1\r\n0,2\t1,2\t2,2\r\n0,3\t1,3\t2,3\r\n");
}

}  // namespace
}  // namespace emission
