#pragma once

#include <string>

#include "sheets/workbook.h"

namespace emission::testing {

// A workbook as the window leaves it after switching to the cycle of `modes`, importing the
// fixture `fixture` of tests/data, entering `pmText` and computing.
Workbook EvaluatedBook(int modes, const std::string& fixture, const std::string& pmText = "0.12");

}  // namespace emission::testing
