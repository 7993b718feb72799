/*
 * Copies the test-data sheet and the two counts out of a workbook and back.
 */
#include "sheets/test_data_snapshot.h"

namespace emission {

TestDataSnapshot TakeTestDataSnapshot(const Workbook& book) {
    TestDataSnapshot snapshot;
    snapshot.data.copyTextsFrom(book.testData);
    snapshot.modeCount = book.state.ModeCount;
    snapshot.resultColumns = book.results.colCount();
    return snapshot;
}

void RestoreTestDataSnapshot(Workbook& book, const TestDataSnapshot& snapshot) {
    book.testData.copyTextsFrom(snapshot.data);
    book.state.ModeCount = snapshot.modeCount;
    // Only the column count moves; result texts beyond it stay stored as hidden cells.
    book.results.setColCount(snapshot.resultColumns);
}

}  // namespace emission
