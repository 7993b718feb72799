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
void TForm1::CopySelection() {
    const bool resultsShown = GroupBox1->isHidden();
    const Sheet& sheet = resultsShown ? book_.StringGrid2 : book_.StringGrid1;
    const SheetGridView* grid = resultsShown ? StringGrid2 : StringGrid1;
    PutOnClipboard(BuildCopyText(sheet, CopiedBlock(sheet, grid->SelectedBlock())));
}

void TForm1::CopyWholeSheet() {
    const Sheet& shown = GroupBox1->isHidden() ? book_.StringGrid2 : book_.StringGrid1;
    PutOnClipboard(BuildCopyText(shown, WholeSheet(shown)));
}

}  // namespace emission::ui
