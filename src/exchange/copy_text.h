#pragma once

#include <string>

#include "sheets/sheet.h"

namespace emission {

// A rectangle of cells of a sheet, its first and last column and row included (from 0).
struct CellBlock {
    int firstCol;
    int firstRow;
    int lastCol;
    int lastRow;

    friend bool operator==(const CellBlock&, const CellBlock&) = default;
};

// The whole sheet at its current column count, headings included.
CellBlock WholeSheet(const Sheet& sheet);

// What a copy of the selected block takes: the block itself, or the whole sheet with its
// headings when the block holds every cell that can be selected (all but the headings).
CellBlock CopiedBlock(const Sheet& sheet, const CellBlock& selected);

// The block's texts for the clipboard, in code page 936, whole and never cut: a single cell gives
// its text alone; a larger block gives one line per row, its cells separated by tabs, each line
// ended by CR LF, as spreadsheets copy and paste tables. A cell holding a tab, a line break or a
// double quote is put in double quotes, with its own quotes doubled, so that it stays one cell.
std::string BuildCopyText(const Sheet& sheet, const CellBlock& block);

}  // namespace emission
