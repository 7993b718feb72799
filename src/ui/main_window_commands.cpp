// The commands of the context menu that compute and switch between the data and result views.
#include <QAction>

#include "calc/compute_failure_notice.h"
#include "calc/compute_run.h"
#include "core_errors.h"
#include "sheets/startup_contents.h"
#include "ui/command_menu.h"
#include "ui/dialogs.h"
#include "qt_text/gbk_text.h"
#include "ui/main_window.h"
#include "ui/sheet_grid_view.h"
#include "ui/sheet_panel.h"

namespace emission::ui {

void MainWindow::computeResults() {
    try {
        ComputeResultSheet(book_);  // what it wrote before a failure stays
        resultPanel_->move(resultPanel_->x(), dataPanel_->y());
        dataGrid_->closeCellEditor();
        dataPanel_->hide();
        if (!resultGrid_)
            createResultGrid();
        resultPanel_->show();
        offerViewCommands(true);
        focusShownGrid(resultGrid_);
    } catch (const DataError&) {  // a cell that is no number, or arithmetic that fails on the values
        commandMenu_->reenter->trigger();
        dialogs_.message(this, DecodeGbk(kComputeFailureTitle), DecodeGbk(kComputeFailureText), QMessageBox::Critical);
    }
}

void MainWindow::reenterData() {
    resultPanel_->hide();
    dataPanel_->show();
    offerViewCommands(false);
    focusShownGrid(dataGrid_);
}

// The result view offers re-entry, the export and the reports; the data view the compute, the
// commands that bring in or clear the test data, and undo.
void MainWindow::offerViewCommands(bool resultView) {
    commandMenu_->reenter->setVisible(resultView);
    commandMenu_->exportAll->setVisible(resultView);
    commandMenu_->compute->setVisible(!resultView);
    commandMenu_->pasteRow->setVisible(!resultView);
    commandMenu_->clearData->setVisible(!resultView);
    commandMenu_->importFile->setVisible(!resultView);
    offerReports(resultView);
    offerUndo(!resultView);
}

// Keys never reach a hidden grid, editor or selector. A focus still shown (an editor open in the
// data view when a compute fails there) stays.
void MainWindow::focusShownGrid(SheetGridView* shown) {
    const QWidget* focus = focusWidget();
    if (!focus || !focus->isVisible())
        shown->setFocus(Qt::OtherFocusReason);
}

void MainWindow::enterPmAndCompute() {
    book_.state.PmText.clear();
    if (const auto typed = dialogs_.inputLine(this, QStringLiteral("输入PM值："), QStringLiteral("ｇ/kW.h "), 255))
        book_.state.PmText = EncodeGbk(*typed);
    commandMenu_->compute->trigger();
}

void MainWindow::clearData() {
    recordTestDataChange([this] { ClearTestData(book_); });
    dataFileName_.clear();  // the data no longer comes from that file
}

// The exit item is never shown and has no command: the window is closed through its title bar.
void MainWindow::exitItemChosen() {}

}  // namespace emission::ui
