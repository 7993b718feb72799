/*
 * Reads a cell's text as a double and writes doubles as text with the caller's decimal separator.
 * A cell that is not a finite number gives no value but a message that begins with its row's
 * heading. Writing uses std::to_chars, which ignores the locale and puts a point, replaced
 * afterwards.
 */
#include "calc/cell_reading.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string_view>

#include "number/number_text.h"
#include "sheets/sheet_layout.h"

namespace emission {

namespace {

// Room for any double in fixed notation with a few decimals (the largest has 309 digits).
using DigitBuffer = std::array<char, 340>;

std::string WithSeparator(const char* first, const char* last, char decimalSeparator) {
    std::string text(first, last);
    std::replace(text.begin(), text.end(), '.', decimalSeparator);
    return text;
}

}  // namespace

CellReading ReadCellAsDouble(const Sheet& sheet, int col, int row, char decimalSeparator) {
    const std::string label(sheet.text(kHeadingCol, row));
    try {
        const double value = ParseNumber(sheet.text(col, row), decimalSeparator).roundedToDouble();
        if (std::isfinite(value))
            return {value, {}};
        return {std::nullopt, label + " \xB3\xAC\xB3\xF6\xCA\xFD\xD6\xB5\xB7\xB6\xCE\xA7"};  // 超出数值范围
    } catch (const ConversionError&) {
        return {std::nullopt, label + " \xB2\xBB\xCA\xC7\xCA\xFD\xD7\xD6"};  // 不是数字
    }
}

ShownNumber ShowFixed(double value, int decimals, char decimalSeparator) {
    DigitBuffer digits{};
    const auto written =
        std::to_chars(digits.data(), digits.data() + digits.size(), value, std::chars_format::fixed, decimals);
    ShownNumber shown;
    // The value is read back from the rounded digits, so that it agrees with the text: 2.345678
    // with two decimals gives 2.35 for both. This comes before the separator is replaced, as
    // from_chars accepts only a point.
    std::from_chars(digits.data(), written.ptr, shown.value);
    shown.text = WithSeparator(digits.data(), written.ptr, decimalSeparator);
    return shown;
}

std::string ShortestText(double value, char decimalSeparator) {
    DigitBuffer digits{};
    // Without a precision, to_chars writes the fewest digits that read back as the same double.
    const auto written = std::to_chars(digits.data(), digits.data() + digits.size(), value);
    return WithSeparator(digits.data(), written.ptr, decimalSeparator);
}

}  // namespace emission
