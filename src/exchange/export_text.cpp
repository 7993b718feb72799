#include "exchange/export_text.h"

#include <algorithm>
#include <cstring>
#include <span>

namespace emission {

namespace {

constexpr std::string_view kTestDataTitle = "\xCA\xD4\xD1\xE9\xCA\xFD\xBE\xDD\xA3\xBA";  // "试验数据："
constexpr std::string_view kResultTitle = "\xBC\xC6\xCB\xE3\xBD\xE1\xB9\xFB\xA3\xBA";    // "计算结果："

// Copies a cut cell text of at most 8 bytes with a few fixed-size moves instead of a call: two
// overlapping moves of the largest power of two that fits cover every length.
char* CopyCellText(std::string_view cell, char* out) {
    const char* from = cell.data();
    const std::size_t size = cell.size();
    if (size >= 4) {
        std::memcpy(out, from, 4);
        std::memcpy(out + size - 4, from + size - 4, 4);
    } else if (size >= 2) {
        std::memcpy(out, from, 2);
        std::memcpy(out + size - 2, from + size - 2, 2);
    } else if (size == 1) {
        *out = *from;
    }
    return out + size;
}

// Sizes the line for the longest row once and copies each cell's bytes straight into it.
void WriteRowLine(const Sheet& sheet, int row, std::string& line) {
    static_assert(kExportCellBytes <= 8, "a cell is copied in two moves of at most 4 bytes");
    const int colCount = std::max(sheet.colCount(), 0);
    line.resize(static_cast<std::size_t>(colCount) * (kExportCellBytes + 1));
    char* const begin = line.data();
    char* out = begin;
    // The row's texts in a span, not cell by cell through the sheet: every byte stored may alias
    // the sheet, whose rows would then be looked up again for each cell.
    const std::span<const std::string> texts = sheet.rowTexts(row);
    for (int col = 0; col < colCount; ++col) {
        if (static_cast<std::size_t>(col) < texts.size())
            out = CopyCellText(ExportCellText(texts[col]), out);
        *out++ = '\t';
    }
    line.resize(static_cast<std::size_t>(out - begin));
}

}  // namespace

std::vector<std::string> BuildExportLines(const Workbook& book) {
    std::vector<std::string> lines;
    BuildExportLines(book, lines);
    return lines;
}

void BuildExportLines(const Workbook& book, std::vector<std::string>& lines) {
    const Sheet& data = book.testData;
    const Sheet& results = book.results;
    const int resultRows = std::max(results.rowCount() - 1, 0);  // from row 1
    lines.resize(static_cast<std::size_t>(1 + data.rowCount() + 1 + resultRows));
    auto line = lines.begin();
    line->assign(kTestDataTitle);
    for (int row = 0; row < data.rowCount(); ++row)
        WriteRowLine(data, row, *++line);
    (++line)->assign(kResultTitle);
    for (int row = 1; row < results.rowCount(); ++row)
        WriteRowLine(results, row, *++line);
}

}  // namespace emission
