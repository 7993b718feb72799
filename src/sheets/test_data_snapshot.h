#pragma once

#include <cstdint>

#include "sheets/sheet.h"
#include "sheets/workbook.h"

namespace emission {

// Everything a change of the test data can alter in the workbook: the whole test-data sheet
// (its data, the weighting factors, the heading of row 10 that names the cycle, its column
// count and the texts of its hidden columns), ModeCount and the result sheet's column count. The
// result sheet's texts, the PM text, the basis flags and the trackers are no part of it.
struct TestDataSnapshot {
    Sheet data{kMaxModeCount + 1, kDataSheetRows};
    std::int32_t modeCount = 0;
    int resultColumns = 0;

    friend bool operator==(const TestDataSnapshot&, const TestDataSnapshot&) = default;
};

TestDataSnapshot TakeTestDataSnapshot(const Workbook& book);

// Puts the test data of the snapshot back, the cycle's column counts included.
void RestoreTestDataSnapshot(Workbook& book, const TestDataSnapshot& snapshot);

}  // namespace emission
