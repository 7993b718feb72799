/*
 * Writes result texts whose value is not yet known and converts cell texts that have no kept
 * value.
 */
#include "calc/written_result_values.h"

#include "number/number_text.h"

namespace emission {

void WrittenResultValues::writeText(Sheet& results, int col, int row, std::string_view text) {
    results.setText(col, row, text);
    // Otherwise a value kept from an earlier write would be read instead of the new text.
    if (const std::size_t cell = index(col, row); cell != kCells)
        kept_[cell] = false;
}

Ext WrittenResultValues::convert(const Sheet& results, int col, int row, char separator) {
    return ParseNumber(results.text(col, row), separator);
}

}  // namespace emission
