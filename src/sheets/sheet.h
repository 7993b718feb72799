#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace emission {

// A grid of text cells addressed by (column, row), both from 0. Texts are bytes in code page 936.
// The row count is fixed; the column count can change, and texts of cells beyond the current
// column count are kept so that they show again when the count grows.
class Sheet {
public:
    Sheet(int colCount, int rowCount);

    int rowCount() const { return rowCount_; }
    int colCount() const { return colCount_; }
    void setColCount(int colCount);

    // The text of a cell; the empty text for a cell never written (also beyond the column count).
    // Inline: every number a calculation reads comes through here.
    const std::string& text(int col, int row) const {
        if (row < 0 || row >= rowCount_ || col < 0)
            return kEmptyText;
        const auto& cells = rows_[row];
        return static_cast<std::size_t>(col) < cells.size() ? cells[col] : kEmptyText;
    }
    // The texts a row holds from column 0 on, for a reader of whole rows: a cell past its end
    // reads as empty, and it may hold hidden cells past the column count.
    std::span<const std::string> rowTexts(int row) const {
        if (row < 0 || row >= rowCount_)
            return {};
        return rows_[row];
    }
    // Any column from 0 up is accepted, also one beyond the current count (a hidden cell).
    // Inline for a cell the row already holds, the common case: the compute run writes some 300
    // cells per file.
    void setText(int col, int row, std::string_view text) {
        if (row < 0 || row >= rowCount_ || col < 0 || static_cast<std::size_t>(col) >= rows_[row].size()) {
            setTextBeyondRowEnd(col, row, text);
            return;
        }
        ++changeCount_;
        // A text no longer than the cell's overwrites it in place, without the general
        // replacement's checks; such a text may be a part of this very cell.
        std::string& cell = rows_[row][col];
        const std::size_t size = text.size();
        if (size <= cell.size()) {
            std::char_traits<char>::move(cell.data(), text.data(), size);  // also an empty view without data
            cell.resize(size);
        } else if (size <= cell.capacity()) {
            // A longer text cannot lie in the cell. Into storage that fits it is appended to the
            // cleared cell, a plain copy, not assigned, whose general replacement checks for
            // overlaps and moves.
            cell.clear();
            cell.append(text.data(), size);
        } else {
            cell.assign(text.data(), size);  // new storage; the cell stays as it was if none is had
        }
    }
    // Takes the column count and every text of `source`, a sheet of the same row count, into the
    // cells' present storage: a sheet set back this way again and again stops allocating once its
    // cells have grown.
    void copyTextsFrom(const Sheet& source);

    // Grows with every write of a text or of the column count, so that a view can tell whether it
    // still shows what the sheet holds.
    std::uint64_t changeCount() const { return changeCount_; }

    // Same column count and the same text in every cell, hidden ones included; a cell never
    // written equals one written empty.
    friend bool operator==(const Sheet& left, const Sheet& right);

private:
    // setText of a cell past its row's end, or outside the sheet (an error).
    void setTextBeyondRowEnd(int col, int row, std::string_view text);

    static inline const std::string kEmptyText;

    int colCount_;
    int rowCount_;
    std::vector<std::vector<std::string>> rows_;  // rows_[row][col]; a row grows as cells are written
    std::uint64_t changeCount_ = 0;
};

}  // namespace emission
