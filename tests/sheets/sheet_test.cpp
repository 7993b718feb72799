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

// A cell overwritten by a shorter, an equal and a longer text (within its storage and beyond),
// also by a part of its own text.
TEST(SheetTest, OverwritesACellWithTextsOfEveryLength) {
    const std::string longText = "0123456789abcdefghijklmnopqrstuvwxyz";  // beyond any short-string buffer
    Sheet sheet(14, 11);
    sheet.setText(2, 3, longText);
    sheet.setText(2, 3, std::string_view(sheet.text(2, 3)).substr(5));  // its own tail
    EXPECT_EQ(sheet.text(2, 3), longText.substr(5));
    sheet.setText(2, 3, std::string_view(sheet.text(2, 3)).substr(0, 20));  // its own head
    EXPECT_EQ(sheet.text(2, 3), longText.substr(5, 20));
    sheet.setText(2, 3, std::string_view(sheet.text(2, 3)).substr(3, 4));  // from its middle
    EXPECT_EQ(sheet.text(2, 3), longText.substr(8, 4));
    sheet.setText(2, 3, longText.substr(0, 30));  // longer again, within the storage
    EXPECT_EQ(sheet.text(2, 3), longText.substr(0, 30));
    sheet.setText(2, 3, longText + longText);  // beyond the storage
    EXPECT_EQ(sheet.text(2, 3), longText + longText);
    sheet.setText(2, 3, "");
    EXPECT_EQ(sheet.text(2, 3), "");
    sheet.setText(2, 3, "12");
    sheet.setText(2, 3, std::string_view());  // no data at all
    EXPECT_EQ(sheet.text(2, 3), "");
    sheet.setText(2, 3, "7.5");
    EXPECT_EQ(sheet.text(2, 3), "7.5");
    EXPECT_EQ(sheet.text(2, 3).size(), 3u);
}

// A sheet set back to another's texts holds exactly those, whether its own rows were longer or
// shorter, and tells a view that it changed.
TEST(SheetTest, CopiedTextsReplaceEverythingTheSheetHeld) {
    Sheet source(6, 3);
    source.setText(1, 0, "source 1,0");
    source.setText(9, 2, "hidden in the source");
    Sheet sheet(14, 3);
    sheet.setText(1, 0, std::string(40, 'x'));
    sheet.setText(12, 0, "beyond the source's row");
    sheet.setText(3, 1, "in a row the source never wrote");
    sheet.setText(4, 2, "where the source's row holds an empty cell");
    const auto changes = sheet.changeCount();
    sheet.copyTextsFrom(source);
    EXPECT_GT(sheet.changeCount(), changes);
    EXPECT_EQ(sheet.colCount(), 6);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 16; ++col)
            EXPECT_EQ(sheet.text(col, row), source.text(col, row)) << col << "," << row;
    sheet.setText(5, 1, "written after the copy");
    EXPECT_EQ(source.text(5, 1), "");
    EXPECT_THROW(sheet.copyTextsFrom(Sheet(6, 4)), std::invalid_argument);
}

// A row's texts are the cells of that row from column 0, hidden ones included; a row outside the
// sheet holds none.
TEST(SheetTest, RowTextsAreTheCellsOfTheRow) {
    Sheet sheet(6, 3);
    sheet.setText(1, 1, "1,1");
    sheet.setText(9, 1, "hidden");
    sheet.setText(2, 2, "2,2");
    const std::span<const std::string> texts = sheet.rowTexts(1);
    ASSERT_EQ(texts.size(), 10u);
    for (int col = 0; col < 10; ++col)
        EXPECT_EQ(texts[static_cast<std::size_t>(col)], sheet.text(col, 1)) << col;
    EXPECT_EQ(texts[9], "hidden");
    for (const std::string& text : sheet.rowTexts(0))
        EXPECT_EQ(text, "");
    EXPECT_TRUE(sheet.rowTexts(3).empty());
    EXPECT_TRUE(sheet.rowTexts(-1).empty());
}

TEST(SheetTest, WritingOutsideTheRowsIsRefused) {
    Sheet sheet(2, 3);
    EXPECT_THROW(sheet.setText(0, 3, "x"), std::out_of_range);
    EXPECT_THROW(sheet.setText(-1, 0, "x"), std::out_of_range);
}

}  // namespace
}  // namespace emission
