#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "number/extended.h"
#include "sheets/sheet.h"
#include "sheets/workbook.h"

namespace emission {

// The result cells of one compute run, written through here together with the value each text
// reads back as: the later quantities and the sums read most result cells back, and a kept value
// spares converting the text again. Valid only while every write to the result sheet goes
// through here, as it does within a compute run; a cell not written here is converted as usual.
// Inline: a compute run writes and reads some 300 cells through here.
class WrittenResultValues {
public:
    WrittenResultValues() = default;
    WrittenResultValues(const WrittenResultValues&) = delete;
    WrittenResultValues& operator=(const WrittenResultValues&) = delete;

    // Writes `text` into the cell; `value` must be what `text` reads back as.
    void write(Sheet& results, int col, int row, std::string_view text, Ext value) {
        results.setText(col, row, text);
        if (const std::size_t cell = index(col, row); cell != kCells) {
            values_[cell].value = value;
            kept_[cell] = true;
        }
    }
    // Writes a text whose value is not known yet: a read converts it.
    void writeText(Sheet& results, int col, int row, std::string_view text);
    // The value of the cell's text with `separator`, the separator of the run.
    Ext read(const Sheet& results, int col, int row, char separator) const {
        if (const std::size_t cell = index(col, row); cell != kCells && kept_[cell])
            return values_[cell].value;
        return convert(results, col, row, separator);
    }

private:
    static constexpr int kCols = kMaxModeCount + 1;
    static constexpr std::size_t kCells = static_cast<std::size_t>(kCols * kResultSheetRows);

    // Where the cell is kept, or kCells for a cell outside the sheet's usual size.
    static std::size_t index(int col, int row) {
        if (col < 0 || col >= kCols || row < 0 || row >= kResultSheetRows)
            return kCells;
        return static_cast<std::size_t>(row * kCols + col);
    }
    // The value of a cell with no kept value, converted from its text.
    static Ext convert(const Sheet& results, int col, int row, char separator);

    // A value is set when its cell is written; until then the cell's flag says nothing is kept.
    struct Kept {
        Kept() {}
        union {
            Ext value;
        };
    };
    std::array<bool, kCells> kept_{};
    std::array<Kept, kCells> values_;
};

}  // namespace emission
