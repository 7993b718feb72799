#include "calc/written_result_values.h"

#include "number/number_text.h"

namespace emission {

std::size_t WrittenResultValues::index(int col, int row) {
    if (col < 0 || col >= kCols || row < 0 || row >= kResultSheetRows)
        return kCells;
    return static_cast<std::size_t>(row * kCols + col);
}

void WrittenResultValues::write(Sheet& results, int col, int row, std::string_view text, Ext value) {
    results.setText(col, row, text);
    if (const std::size_t cell = index(col, row); cell != kCells) {
        values_[cell].value = value;
        kept_[cell] = true;
    }
}

void WrittenResultValues::writeText(Sheet& results, int col, int row, std::string_view text) {
    results.setText(col, row, text);
    if (const std::size_t cell = index(col, row); cell != kCells)
        kept_[cell] = false;
}

Ext WrittenResultValues::read(const Sheet& results, int col, int row, char separator) const {
    if (const std::size_t cell = index(col, row); cell != kCells && kept_[cell])
        return values_[cell].value;
    return ParseNumber(results.text(col, row), separator);
}

}  // namespace emission
