#include "exchange/saved_data_text.h"

#include <array>
#include <string_view>

#include "exchange/import_columns.h"
#include "sheets/sheet_layout.h"

namespace emission {

namespace {

constexpr std::string_view kFactorHeading = "WF";

// The unit of each imported row, as its row label states it; "\xA1\xE6" is the degree-Celsius
// sign. The weighting factor has none.
constexpr std::array<std::string_view, kImportedRowCount> kUnits{
    "kg/h", "kg/h", "\xA1\xE6", "mbar", "%", "ppm", "ppm", "ppm", "kW"};

// A tab ends a field, CR and LF end a line, and a NUL byte ends the whole text.
bool ImportCanReadBack(std::string_view text) {
    return text.find_first_of(std::string_view("\t\r\n\0", 4)) == std::string_view::npos;
}

void AppendField(std::string& line, std::string_view field) {
    line += field;
    line += '\t';
}

}  // namespace

UnsavableCellText::UnsavableCellText(int col, int row)
    : std::runtime_error("cell " + std::to_string(col) + ", " + std::to_string(row) +
                         " holds a tab, a line break or a NUL byte"),
      col_(col),
      row_(row) {}

std::vector<std::string> BuildSavedDataLines(const Workbook& book) {
    const Sheet& data = book.testData;
    const int modeCount = book.state.ModeCount;
    for (int row = data_row::kFirstMeasured; row <= data_row::kFactor; ++row)
        for (int mode = 1; mode <= modeCount; ++mode)
            if (!ImportCanReadBack(data.text(mode, row)))
                throw UnsavableCellText(mode, row);

    std::vector<std::string> lines(2);
    for (const std::string_view name : ImportHeaders)
        AppendField(lines[0], name);
    AppendField(lines[0], kFactorHeading);
    for (const std::string_view unit : kUnits)
        AppendField(lines[1], unit);
    AppendField(lines[1], "");
    for (int mode = 1; mode <= modeCount; ++mode) {
        std::string& line = lines.emplace_back();
        for (int row = 1; row <= kImportedRowCount; ++row)
            AppendField(line, data.text(mode, row));
        AppendField(line, data.text(mode, data_row::kFactor));
    }
    return lines;
}

}  // namespace emission
