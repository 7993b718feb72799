#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "sheets/workbook.h"

namespace emission {

// A cell of rows 1 to 10 whose text would not survive the file: it holds a tab, a line break or a
// NUL byte, which end a field, a line or the text for the import. Column and row of the test-data
// sheet.
class UnsavableCellText : public std::runtime_error {
public:
    UnsavableCellText(int col, int row);

    int col() const { return col_; }
    int row() const { return row_; }

private:
    int col_;
    int row_;
};

// The test data as the import reads it, without line breaks, in code page 936: a heading line
// with the import's nine column names and "WF", a line of units, and one line per mode of the
// current cycle holding rows 1 to 9 and the weighting factor of row 10; every field is closed by
// a tab. The import finds no name of its own in "WF", so it passes the weighting factors over.
// Throws UnsavableCellText for the first such cell of rows 1 to 10, row by row, before any line
// is built.
std::vector<std::string> BuildSavedDataLines(const Workbook& book);

}  // namespace emission
