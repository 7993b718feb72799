#include "sheets/sheet.h"

#include <algorithm>
#include <string>
#include <stdexcept>

namespace emission {

namespace {

// A cell past the row's end: the row grows to it. Out of line, so that writing an existing cell,
// the common case, needs no frame for this.
[[gnu::noinline]] void SetBeyondRowEnd(std::vector<std::string>& cells, int col, std::string_view text) {
    if (text.empty())
        return;  // an unwritten cell already reads as empty
    std::string copy(text);  // `text` may lie in this row, which the resize moves
    cells.resize(static_cast<std::size_t>(col) + 1);
    cells[static_cast<std::size_t>(col)] = std::move(copy);
}

}  // namespace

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

void Sheet::setText(int col, int row, std::string_view text) {
    if (row < 0 || row >= rowCount_ || col < 0)
        throw std::out_of_range("cell outside the sheet");
    ++changeCount_;
    auto& cells = rows_[row];
    if (static_cast<std::size_t>(col) >= cells.size()) {
        SetBeyondRowEnd(cells, col, text);
        return;
    }
    // A text no longer than the cell's overwrites it in place, without the general replacement's
    // checks; such a text may be a part of this very cell.
    std::string& cell = cells[col];
    const std::size_t size = text.size();
    if (size <= cell.size()) {
        std::char_traits<char>::move(cell.data(), text.data(), size);  // also an empty view without data
        cell.resize(size);
    } else {
        cell.assign(text.data(), size);  // a longer text cannot lie in the cell; its storage stays if it fits
    }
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
        std::size_t col = 0;
        for (; col < sourceCells.size(); ++col)
            cells[col].assign(sourceCells[col]);
        for (; col < cells.size(); ++col)
            cells[col].clear();  // reads as unwritten, and keeps its storage for the next text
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
