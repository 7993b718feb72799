#pragma once

#include "sheets/sheet.h"
#include "sheets/sheet_layout.h"
#include "sheets/workbook_state.h"

namespace emission {

// Everything the program works on: the test-data sheet, the result sheet and the state variables.
struct Workbook {
    Sheet testData{kMaxModeCount + 1, kDataSheetRows};
    Sheet results{kMaxModeCount + 1, kResultSheetRows};
    WorkbookState state;
    char DecimalSeparator = '.';  // from the regional settings; used by every number conversion
};

// Makes `book` hold what `source` holds, writing into the storage its cells already have.
inline void AssignKeepingStorage(Workbook& book, const Workbook& source) {
    book.testData.copyTextsFrom(source.testData);
    book.results.copyTextsFrom(source.results);
    book.state = source.state;
    book.DecimalSeparator = source.DecimalSeparator;
}

}  // namespace emission
