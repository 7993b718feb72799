#pragma once

#include <array>
#include <string_view>

#include "sheets/sheet_layout.h"

namespace emission {

inline constexpr int kImportedRowCount = data_row::kLastMeasured;  // rows 1 to 9

// The import file's column names; entry k feeds row k + 1 of the test-data sheet.
inline constexpr std::array<std::string_view, kImportedRowCount> ImportHeaders{
    "BH", "AIRMASS", "T_AIR_IN", "P_AIR", "PHI", "CO", "HC", "NOX", "P"};

// The file column (from 0) of each entry of ImportHeaders.
using ImportColumns = std::array<int, kImportedRowCount>;

// Finds each name in the heading line: the first occurrence of the name followed at once by a
// tab, searched byte for byte, so it also matches the end of a longer heading ("K_NOX" for
// "NOX"). The column is the number of tabs before that occurrence, or 0 when there is none.
ImportColumns FindImportColumns(std::string_view headingLine);

}  // namespace emission
