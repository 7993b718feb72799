#include "sheets/sheet.h"

#include <stdexcept>

namespace emission {

namespace {
const std::string kEmptyText;
}

Sheet::Sheet(int colCount, int rowCount) : colCount_(colCount), rowCount_(rowCount), rows_(rowCount) {
    if (colCount < 0 || rowCount < 0)
        throw std::invalid_argument("sheet size must not be negative");
}

void Sheet::setColCount(int colCount) {
    if (colCount < 0)
        throw std::invalid_argument("column count must not be negative");
    ++changeCount_;
    colCount_ = colCount;
}

const std::string& Sheet::text(int col, int row) const {
    if (row < 0 || row >= rowCount_ || col < 0)
        return kEmptyText;
    const auto& cells = rows_[row];
    return static_cast<std::size_t>(col) < cells.size() ? cells[col] : kEmptyText;
}

void Sheet::setText(int col, int row, std::string_view text) {
    if (row < 0 || row >= rowCount_ || col < 0)
        throw std::out_of_range("cell outside the sheet");
    ++changeCount_;
    auto& cells = rows_[row];
    if (static_cast<std::size_t>(col) >= cells.size()) {
        if (text.empty())
            return;  // an unwritten cell already reads as empty
        std::string copy(text);  // `text` may lie in this row, which the resize moves
        cells.resize(col + 1);
        cells[col] = std::move(copy);
        return;
    }
    cells[col].assign(text);  // reuses the cell's storage
}

}  // namespace emission
