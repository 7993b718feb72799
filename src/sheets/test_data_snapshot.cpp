#include "sheets/test_data_snapshot.h"

namespace emission {

TestDataSnapshot TakeTestDataSnapshot(const Workbook& book) {
    TestDataSnapshot snapshot;
    snapshot.data.copyTextsFrom(book.StringGrid1);
    snapshot.modeCount = book.state.ModeCount;
    snapshot.resultColumns = book.StringGrid2.colCount();
    return snapshot;
}

void RestoreTestDataSnapshot(Workbook& book, const TestDataSnapshot& snapshot) {
    book.StringGrid1.copyTextsFrom(snapshot.data);
    book.state.ModeCount = snapshot.modeCount;
    book.StringGrid2.setColCount(snapshot.resultColumns);
}

}  // namespace emission
