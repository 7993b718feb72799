#include "sheets/sheet.h"

#include <gtest/gtest.h>

namespace emission {
namespace {

TEST(SheetTest, UnwrittenCellsReadEmpty) {
    const Sheet sheet(14, 11);
    EXPECT_EQ(sheet.text(3, 4), "");
    EXPECT_EQ(sheet.text(200, 10), "");
    EXPECT_EQ(sheet.text(0, 11), "");  // beyond the last row
    EXPECT_EQ(sheet.text(-1, 0), "");
}

TEST(SheetTest, HiddenColumnsKeepTheirTexts) {
    Sheet sheet(14, 11);
    sheet.setText(6, 0, "6");
    sheet.setText(13, 5, "\xB2\xE2");  // a two-byte character survives byte for byte
    sheet.setColCount(6);
    EXPECT_EQ(sheet.colCount(), 6);
    sheet.setText(40, 2, "pasted beyond the last column");
    sheet.setColCount(14);
    EXPECT_EQ(sheet.text(6, 0), "6");
    EXPECT_EQ(sheet.text(13, 5), "\xB2\xE2");
    EXPECT_EQ(sheet.text(40, 2), "pasted beyond the last column");
}

TEST(SheetTest, CopiesACellOfTheSameRowWhileTheRowGrows) {
    Sheet sheet(14, 11);
    const std::string longText(100, 'x');  // beyond any short-string buffer
    sheet.setText(1, 4, longText);
    sheet.setText(30, 4, sheet.text(1, 4));
    EXPECT_EQ(sheet.text(30, 4), longText);
    sheet.setText(1, 4, sheet.text(1, 4));
    EXPECT_EQ(sheet.text(1, 4), longText);
}

TEST(SheetTest, WritingOutsideTheRowsIsRefused) {
    Sheet sheet(2, 3);
    EXPECT_THROW(sheet.setText(0, 3, "x"), std::out_of_range);
    EXPECT_THROW(sheet.setText(-1, 0, "x"), std::out_of_range);
}

}  // namespace
}  // namespace emission
