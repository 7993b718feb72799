#include "sheets/sheet.h"

#include <algorithm>
#include <span>
#include <string>
#include <stdexcept>

namespace emission {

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

void Sheet::setTextBeyondRowEnd(int col, int row, std::string_view text) {
    if (row < 0 || row >= rowCount_ || col < 0)
        throw std::out_of_range("cell outside the sheet");
    ++changeCount_;
    if (text.empty())
        return;  // an unwritten cell already reads as empty
    std::string copy(text);  // `text` may lie in this row, which the resize moves
    auto& cells = rows_[row];
    cells.resize(static_cast<std::size_t>(col) + 1);
    cells[static_cast<std::size_t>(col)] = std::move(copy);
}

void Sheet::copyTextsFrom(const Sheet& source) {
    if (source.rowCount_ != rowCount_)
        throw std::invalid_argument("sheets of different row counts");
    ++changeCount_;
    colCount_ = source.colCount_;
    for (int row = 0; row < rowCount_; ++row) {
        auto& cells = rows_[row];
        const auto& sourceCells = source.rows_[row];
        if (cells.size() < sourceCells.size())
            cells.resize(sourceCells.size());
        // Held in spans: a text's bytes may alias anything, so the rows' bounds would otherwise be
        // loaded again for every cell.
        const std::span<std::string> to(cells);
        const std::span<const std::string> from(sourceCells);
        for (std::size_t col = 0; col < to.size(); ++col) {
            // Most cells of a fresh sheet are empty: clearing one needs no call.
            if (col < from.size() && !from[col].empty())
                to[col].assign(from[col]);
            else
                to[col].clear();  // reads as unwritten, and keeps its storage for the next text
        }
    }
}

bool operator==(const Sheet& left, const Sheet& right) {
    if (left.colCount_ != right.colCount_ || left.rowCount_ != right.rowCount_)
        return false;
    for (int row = 0; row < left.rowCount_; ++row) {
        const std::size_t cols = std::max(left.rows_[row].size(), right.rows_[row].size());
        for (std::size_t col = 0; col < cols; ++col)
            if (left.text(static_cast<int>(col), row) != right.text(static_cast<int>(col), row))
                return false;
    }
    return true;
}

}  // namespace emission
