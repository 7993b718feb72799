#pragma once

#include <string>
#include <string_view>

#include "calc/limit_sets.h"
#include "sheets/workbook.h"

namespace emission {

// The whole text a quantity is judged on: for CO, HC and NOx what follows the first ":" of its
// result-line cell (the whole cell when it has none), for PM the PmText (empty means none).
std::string_view AssessedValueText(const Workbook& book, LimitQuantity quantity);

// The assessment of the result line: compares CO, HC and NOx of the result line (row 23) and a
// non-empty PmText with the Euro II limits (EuroIiLimits()), sets PmNote, and returns the message, code page 936
// with "\r" line ends.
//
// Each value is shown as the text after the first ":" of its cell, cut to 10 bytes (a cell
// without ":" shows its first 10 bytes), but judged on that text uncut, so that the cut cannot
// turn an exceeding value into a passing one. A value or PM text that is no number raises
// ConversionError, in the order CO, HC, NOx, PM; PmNote then keeps its earlier text unless the PM
// text was read.
std::string AssessResultLine(Workbook& book);

}  // namespace emission
