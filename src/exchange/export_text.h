#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "sheets/workbook.h"

namespace emission {

inline constexpr std::size_t kExportCellBytes = 8;

// A cell's text as the export writes it: its first 8 bytes, counted in bytes, not characters,
// so a two-byte character may lose its second byte.
inline std::string_view ExportCellText(std::string_view cellText) { return cellText.substr(0, kExportCellBytes); }

// The lines of the export file, without their line breaks, in code page 936: a title, every
// row of the test-data sheet, a second title and rows 1 to the last of the result sheet. Each
// row line holds the cells of columns 0 to the sheet's last current column, each cut by
// ExportCellText and followed by a tab.
std::vector<std::string> BuildExportLines(const Workbook& book);

// The whole text of the export file: the same lines, each followed by CR LF, as WriteLinesFile
// writes them, built straight into one text instead of lines joined afterwards. Into `text`, which
// keeps its storage for the next file.
void BuildExportText(const Workbook& book, std::string& text);

}  // namespace emission
