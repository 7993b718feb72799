#include "exchange/export_text.h"

#include <algorithm>

namespace emission {

namespace {

constexpr std::string_view kTestDataTitle = "\xCA\xD4\xD1\xE9\xCA\xFD\xBE\xDD\xA3\xBA";  // "试验数据："
constexpr std::string_view kResultTitle = "\xBC\xC6\xCB\xE3\xBD\xE1\xB9\xFB\xA3\xBA";    // "计算结果："

void WriteRowLine(const Sheet& sheet, int row, std::string& line) {
    line.clear();
    for (int col = 0; col < sheet.colCount(); ++col) {
        line += ExportCellText(sheet.text(col, row));
        line += '\t';
    }
}

}  // namespace

std::string_view ExportCellText(std::string_view cellText) { return cellText.substr(0, kExportCellBytes); }

std::vector<std::string> BuildExportLines(const Workbook& book) {
    std::vector<std::string> lines;
    BuildExportLines(book, lines);
    return lines;
}

void BuildExportLines(const Workbook& book, std::vector<std::string>& lines) {
    const Sheet& data = book.StringGrid1;
    const Sheet& results = book.StringGrid2;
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
