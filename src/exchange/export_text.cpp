#include "exchange/export_text.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "exchange/line_file_writer.h"

namespace emission {

namespace {

constexpr std::string_view kTestDataTitle = "\xCA\xD4\xD1\xE9\xCA\xFD\xBE\xDD\xA3\xBA";  // "试验数据："
constexpr std::string_view kResultTitle = "\xBC\xC6\xCB\xE3\xBD\xE1\xB9\xFB\xA3\xBA";    // "计算结果："

// Copies a cut cell text of at most 8 bytes with a few fixed-size moves instead of a call: one
// move of 8 bytes for a full cell, else two overlapping moves of the largest power of two that
// fits.
char* CopyCellText(std::string_view cell, char* out) {
    static_assert(kExportCellBytes == 8, "a full cell is copied in one move of 8 bytes");
    const char* from = cell.data();
    const std::size_t size = cell.size();
    if (size == kExportCellBytes) {
        std::memcpy(out, from, kExportCellBytes);
    } else if (size >= 4) {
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

// The most bytes a row line of the sheet takes.
std::size_t MaxRowBytes(const Sheet& sheet) {
    return static_cast<std::size_t>(std::max(sheet.colCount(), 0)) * (kExportCellBytes + 1);
}

// Writes the row's line at `out`, which has room for MaxRowBytes, and returns its end.
char* WriteRowLine(const Sheet& sheet, int row, char* out) {
    const auto colCount = static_cast<std::size_t>(std::max(sheet.colCount(), 0));
    // The row's texts in a span, not cell by cell through the sheet: every byte stored may alias
    // the sheet, whose rows would then be looked up again for each cell.
    const std::span<const std::string> texts = sheet.rowTexts(row);
    const std::size_t written = std::min(colCount, texts.size());
    for (const std::string& text : texts.first(written)) {
        out = CopyCellText(ExportCellText(text), out);
        *out++ = '\t';
    }
    for (std::size_t col = written; col < colCount; ++col)  // cells the row does not hold yet
        *out++ = '\t';
    return out;
}

// Copies the title at `out` and returns its end.
char* WriteTitle(std::string_view title, char* out) { return std::copy(title.begin(), title.end(), out); }

// Ends the line at `out` with the break of a written text file.
char* WriteLineBreak(char* out) { return std::copy(kLineBreak.begin(), kLineBreak.end(), out); }

// Sizes the line for the longest row once and writes the row straight into it.
void BuildRowLine(const Sheet& sheet, int row, std::string& line) {
    line.resize(MaxRowBytes(sheet));
    line.resize(static_cast<std::size_t>(WriteRowLine(sheet, row, line.data()) - line.data()));
}

}  // namespace

std::vector<std::string> BuildExportLines(const Workbook& book) {
    std::vector<std::string> lines;
    const Sheet& data = book.testData;
    const Sheet& results = book.results;
    const int resultRows = std::max(results.rowCount() - 1, 0);  // from row 1
    lines.resize(static_cast<std::size_t>(1 + data.rowCount() + 1 + resultRows));
    auto line = lines.begin();
    line->assign(kTestDataTitle);
    for (int row = 0; row < data.rowCount(); ++row)
        BuildRowLine(data, row, *++line);
    (++line)->assign(kResultTitle);
    for (int row = 1; row < results.rowCount(); ++row)
        BuildRowLine(results, row, *++line);
    return lines;
}

// Sizes the text for the longest rows once, writes every line straight into it and cuts it to
// what was written.
void BuildExportText(const Workbook& book, std::string& text) {
    const Sheet& data = book.testData;
    const Sheet& results = book.results;
    const auto dataRows = static_cast<std::size_t>(std::max(data.rowCount(), 0));
    const auto resultRows = static_cast<std::size_t>(std::max(results.rowCount() - 1, 0));  // from row 1
    text.resize(kTestDataTitle.size() + kResultTitle.size() + 2 * kLineBreak.size() +
                dataRows * (MaxRowBytes(data) + kLineBreak.size()) +
                resultRows * (MaxRowBytes(results) + kLineBreak.size()));
    char* out = WriteLineBreak(WriteTitle(kTestDataTitle, text.data()));
    for (int row = 0; row < data.rowCount(); ++row)
        out = WriteLineBreak(WriteRowLine(data, row, out));
    out = WriteLineBreak(WriteTitle(kResultTitle, out));
    for (int row = 1; row < results.rowCount(); ++row)
        out = WriteLineBreak(WriteRowLine(results, row, out));
    text.resize(static_cast<std::size_t>(out - text.data()));
}

}  // namespace emission
