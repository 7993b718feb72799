#include "exchange/export_text.h"

namespace emission {

namespace {

constexpr std::string_view kTestDataTitle = "\xCA\xD4\xD1\xE9\xCA\xFD\xBE\xDD\xA3\xBA";  // "试验数据："
constexpr std::string_view kResultTitle = "\xBC\xC6\xCB\xE3\xBD\xE1\xB9\xFB\xA3\xBA";    // "计算结果："

std::string RowLine(const Sheet& sheet, int row) {
    std::string line;
    for (int col = 0; col < sheet.colCount(); ++col) {
        line += ExportCellText(sheet.text(col, row));
        line += '\t';
    }
    return line;
}

}  // namespace

std::string_view ExportCellText(std::string_view cellText) { return cellText.substr(0, kExportCellBytes); }

std::vector<std::string> BuildExportLines(const Workbook& book) {
    std::vector<std::string> lines;
    lines.emplace_back(kTestDataTitle);
    for (int row = 0; row < book.StringGrid1.rowCount(); ++row)
        lines.push_back(RowLine(book.StringGrid1, row));
    lines.emplace_back(kResultTitle);
    for (int row = 1; row < book.StringGrid2.rowCount(); ++row)
        lines.push_back(RowLine(book.StringGrid2, row));
    return lines;
}

}  // namespace emission
