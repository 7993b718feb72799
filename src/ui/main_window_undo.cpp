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

void MainWindow::recordCellEdit(int col, int row, std::string text) {
    undoStack_->push(new CellEditCommand(book_.testData, col, row, std::move(text), editorsClosed_));
}

// A change that fails part way is kept as far as it went, and the error goes on.
void MainWindow::recordTestDataChange(const std::function<void()>& change) {
    if (recordingChange_) {
        change();
        return;
    }
    const QScopedValueRollback<bool> recording(recordingChange_, true);
    const TestDataState before = captureTestData();
    const auto pushIfChanged = [&] {
        TestDataState after = captureTestData();
        if (after == before)
            return;
        undoStack_->push(new TestDataChangeCommand(before, std::move(after),
                                                   [this](const TestDataState& state) { restoreTestData(state); }));
    };
    try {
        change();
    } catch (...) {
        pushIfChanged();
        throw;
    }
    pushIfChanged();
}

TestDataState MainWindow::captureTestData() const {
    return {TakeTestDataSnapshot(book_), caption_, dataPanel_->width(), resultPanel_->width()};
}

// The grids take the column counts first, so that a current cell beyond them moves into range;
// the window then fits itself to the panels' widths.
void MainWindow::restoreTestData(const TestDataState& state) {
    RestoreTestDataSnapshot(book_, state.data);
    refreshViews();
    dataPanel_->resize(state.dataPanelWidth, dataPanel_->height());
    resultPanel_->resize(state.resultPanelWidth, resultPanel_->height());
    caption_ = state.caption;
    showCaption();
}

// An editor still open closes first: its text is in the cell already, and it would show the
// cell's old text.
void MainWindow::undoDataChange() {
    dataGrid_->closeCellEditor();
    undoStack_->undo();
}

void MainWindow::redoDataChange() {
    dataGrid_->closeCellEditor();
    undoStack_->redo();
}

void MainWindow::offerUndo(bool offered) {
    commandMenu_->undoDataChange->setVisible(offered);
    commandMenu_->redoDataChange->setVisible(offered);
}

}  // namespace emission::ui
