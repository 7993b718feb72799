/*
 * Turns a block of sheet cells into tab-separated clipboard text, widening a full selection to
 * take in the headings.
 */
#include "exchange/copy_text.h"

#include "exchange/quoted_field.h"

#include <string_view>

namespace emission {

namespace {

bool NeedsQuotes(std::string_view text) { return text.find_first_of("\t\r\n\"") != std::string_view::npos; }

void AppendCell(std::string& out, std::string_view text) {
    if (NeedsQuotes(text))
        AppendQuotedField(out, text);
    else
        out += text;
}

}  // namespace

CellBlock WholeSheet(const Sheet& sheet) { return {0, 0, sheet.colCount() - 1, sheet.rowCount() - 1}; }

CellBlock CopiedBlock(const Sheet& sheet, const CellBlock& selected) {
    // Headings sit in column 0 and row 0. With 5 columns and 10 rows, a selection of columns 1 to
    // 4 and rows 1 to 9 becomes the whole sheet.
    const CellBlock everyCell{1, 1, sheet.colCount() - 1, sheet.rowCount() - 1};
    return selected == everyCell ? WholeSheet(sheet) : selected;
}

std::string BuildCopyText(const Sheet& sheet, const CellBlock& block) {
    // A lone cell bypasses AppendCell, so its tabs and quotes go out unquoted.
    if (block.firstCol == block.lastCol && block.firstRow == block.lastRow)
        return sheet.text(block.firstCol, block.firstRow);
    std::string out;
    for (int row = block.firstRow; row <= block.lastRow; ++row) {
        for (int col = block.firstCol; col <= block.lastCol; ++col) {
            if (col > block.firstCol)
                out += '\t';
            AppendCell(out, sheet.text(col, row));
        }
        out += "\r\n";
    }
    return out;
}

}  // namespace emission
