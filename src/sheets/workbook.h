#pragma once

#include "sheets/form_state.h"
#include "sheets/sheet.h"

namespace emission {

inline constexpr int kDataSheetRows = 11;
inline constexpr int kResultSheetRows = 24;
inline constexpr int kMaxModeCount = 13;

// Everything the program works on: the test-data sheet, the result sheet and the state variables.
struct Workbook {
    Sheet StringGrid1{kMaxModeCount + 1, kDataSheetRows};    // test data
    Sheet StringGrid2{kMaxModeCount + 1, kResultSheetRows};  // results
    FormState state;
    char DecimalSeparator = '.';  // from the regional settings; used by every number conversion
};

// Makes `book` hold what `source` holds, writing into the storage its cells already have.
inline void AssignKeepingStorage(Workbook& book, const Workbook& source) {
    book.StringGrid1.copyTextsFrom(source.StringGrid1);
    book.StringGrid2.copyTextsFrom(source.StringGrid2);
    book.state = source.state;
    book.DecimalSeparator = source.DecimalSeparator;
}

}  // namespace emission
