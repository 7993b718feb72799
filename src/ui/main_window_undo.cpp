// Undo and redo of the changes of the test data: each cell edit and each command that changes
// the test data is one step; undo brings back the test data, and with a cycle switch the cycle
// as the window showed it. The result sheet and the view are never undone.
#include <QAction>
#include <QScopedValueRollback>
#include <QUndoStack>

#include "ui/command_menu.h"
#include "ui/main_window.h"
#include "ui/sheet_grid_view.h"
#include "ui/sheet_panel.h"
#include "ui/test_data_commands.h"

namespace emission::ui {

void TForm1::RecordCellEdit(int col, int row, std::string text) {
    undoStack_->push(new CellEditCommand(book_.StringGrid1, col, row, std::move(text), editorsClosed_));
}

// A change that fails part way is kept as far as it went, and the error goes on.
void TForm1::RecordTestDataChange(const std::function<void()>& change) {
    if (recordingChange_) {
        change();
        return;
    }
    const QScopedValueRollback<bool> recording(recordingChange_, true);
    const TestDataState before = CaptureTestData();
    const auto pushIfChanged = [&] {
        TestDataState after = CaptureTestData();
        if (after == before)
            return;
        undoStack_->push(new TestDataChangeCommand(before, std::move(after),
                                                   [this](const TestDataState& state) { RestoreTestData(state); }));
    };
    try {
        change();
    } catch (...) {
        pushIfChanged();
        throw;
    }
    pushIfChanged();
}

TestDataState TForm1::CaptureTestData() const {
    return {TakeTestDataSnapshot(book_), caption_, GroupBox1->width(), GroupBox2->width()};
}

// The grids take the column counts first, so that a current cell beyond them moves into range;
// the window then fits itself to the panels' widths.
void TForm1::RestoreTestData(const TestDataState& state) {
    RestoreTestDataSnapshot(book_, state.data);
    RefreshViews();
    GroupBox1->resize(state.dataPanelWidth, GroupBox1->height());
    GroupBox2->resize(state.resultPanelWidth, GroupBox2->height());
    caption_ = state.caption;
    ShowCaption();
}

// An editor still open closes first: its text is in the cell already, and it would show the
// cell's old text.
void TForm1::UndoDataChange() {
    StringGrid1->CloseCellEditor();
    undoStack_->undo();
}

void TForm1::RedoDataChange() {
    StringGrid1->CloseCellEditor();
    undoStack_->redo();
}

void TForm1::OfferUndo(bool offered) {
    PopupMenu1->undoDataChange->setVisible(offered);
    PopupMenu1->redoDataChange->setVisible(offered);
}

}  // namespace emission::ui
