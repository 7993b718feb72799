#pragma once

#include <optional>
#include <string>

#include "sheets/sheet.h"

namespace emission {

// A cell read as a double for the checks made beside the compute run: its value, or why it has
// none, in code page 936 and naming the cell by its row heading ("P_kW 不是数字", "P_kW 超出数值范围").
struct CellReading {
    std::optional<double> value;
    std::string problem;  // empty where there is a value
};
CellReading ReadCellAsDouble(const Sheet& sheet, int col, int row, char decimalSeparator);

// A double as the checks show it: fixed decimals (correctly rounded, on every machine alike) with
// the decimal separator given, and the value that text stands for, on which the checks decide.
struct ShownNumber {
    std::string text;
    double value = 0;
};
ShownNumber ShowFixed(double value, int decimals, char decimalSeparator);

// The shortest text that reads back as the double ("60.2"), with the decimal separator given.
std::string ShortestText(double value, char decimalSeparator);

}  // namespace emission
