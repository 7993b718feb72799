#pragma once

#include <string_view>

#include "sheets/workbook.h"

namespace emission {

// Writes one row of tab-separated values (the clipboard's text in code page 936) into the row of
// the test-data sheet, from column 1 on. The text and each value are trimmed of codes 32 and
// below at both ends; only tabs separate values, so line breaks inside the text stay in a cell.
// Values beyond the last mode column of the current cycle go into the sheet's hidden columns;
// values beyond column 13, the last of the longest cycle, are dropped.
void PasteRow(Workbook& book, int row, std::string_view clipboardText);

}  // namespace emission
