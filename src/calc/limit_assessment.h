#pragma once

#include <optional>
#include <string>

#include "sheets/workbook.h"

namespace emission {

// A double-click on the result sheet, all but showing the message box: compares CO, HC and NOx
// of the result line (row 23) and a non-empty PmText with the Euro II limits, sets PmNote, and
// returns the message, code page 936 with "\r" line ends, when ResultRow is 23; otherwise
// nothing is to be shown.
//
// Each value is shown as the text after the first ":" of its cell, cut to 10 bytes (a cell
// without ":" shows its first 10 bytes), but judged on that text uncut, so that the cut cannot
// turn an exceeding value into a passing one. A value or PM text that is no number raises
// ConversionError, in the order CO, HC, NOx, PM, before the row is looked at; PmNote then keeps
// its earlier text unless the PM text was read.
std::optional<std::string> AssessResultLine(Workbook& book);

}  // namespace emission
