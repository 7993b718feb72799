// Copy of the shown sheet to the clipboard, as a table that spreadsheets take: the selected
// cells, or the whole sheet with its headings.
#include <QClipboard>
#include <QGuiApplication>

#include "exchange/copy_text.h"
#include "qt_text/gbk_text.h"
#include "ui/main_window.h"
#include "ui/sheet_grid_view.h"
#include "ui/sheet_panel.h"

namespace emission::ui {

namespace {

void PutOnClipboard(const std::string& text) { QGuiApplication::clipboard()->setText(DecodeGbk(text)); }

}  // namespace

// The result grid exists whenever the result view is shown.
void MainWindow::copySelection() {
    const bool resultsShown = dataPanel_->isHidden();
    const Sheet& sheet = resultsShown ? book_.results : book_.testData;
    const SheetGridView* grid = resultsShown ? resultGrid_ : dataGrid_;
    PutOnClipboard(BuildCopyText(sheet, CopiedBlock(sheet, grid->selectedBlock())));
}

void MainWindow::copyWholeSheet() {
    const Sheet& shown = dataPanel_->isHidden() ? book_.results : book_.testData;
    PutOnClipboard(BuildCopyText(shown, WholeSheet(shown)));
}

}  // namespace emission::ui
