// Selections and mouse actions on the sheets: the cells selected last, and the basis selector that
// a release on the heading of CO, HC or NOx opens over that heading.
#include "sheets/basis_selection.h"
#include "ui/basis_selector.h"
#include "ui/main_window.h"
#include "ui/sheet_grid_view.h"

namespace emission::ui {

// The result grid and the selector connect their handlers when they are created.
void TForm1::ConnectDataSheetHandlers() {
    ConnectHandler(StringGrid1, &SheetGridView::SelectCell, &TForm1::StringGrid1SelectCell);
    ConnectHandler(StringGrid1, &SheetGridView::Click, &TForm1::StringGrid1Click);
    ConnectHandler(StringGrid1, &SheetGridView::ContextPopup, &TForm1::StringGrid1ContextPopup);
    ConnectHandler(StringGrid1, &SheetGridView::MouseUp, &TForm1::StringGrid1MouseUp);
}

void TForm1::StringGrid1SelectCell(int ACol, int ARow) {
    book_.state.DataCol = ACol;
    book_.state.DataRow = ARow;
}

void TForm1::StringGrid2SelectCell(int, int ARow) {
    book_.state.ResultRow = ARow;
}

void TForm1::StringGrid1Click() {
    HideBasisSelector();
}

void TForm1::StringGrid1ContextPopup() {
    HideBasisSelector();
}

void TForm1::StringGrid1MouseUp(int X, int Y) {
    const GridCoord cell = StringGrid1->MouseCoord(X, Y);
    switch (DecideDataSheetRelease(book_.state, cell.col, cell.row)) {
    case DataSheetRelease::ShowBasisSelector:
        ShowBasisSelector(cell.col, cell.row);
        break;
    case DataSheetRelease::SwitchCycle:
        // One step of undo with the clear it runs.
        RecordTestDataChange([this] { StepCycle(book_, CycleSwitchSteps()); });
        break;
    case DataSheetRelease::HideBasisSelector:
        HideBasisSelector();
        break;
    }
}

// Places the selector over the heading cell, one pixel left of and above it: its position is in
// the panel, while the cell's rectangle is in the grid's own coordinates.
void TForm1::ShowBasisSelector(int ACol, int ARow) {
    if (!ComboBox1)
        CreateBasisSelector();
    if (const std::optional<std::int32_t> item = BasisSelectorItem(book_.state))
        ComboBox1->setCurrentIndex(*item);
    const int width = SheetGridView::kDefaultColWidth + 3;
    const int height = SheetGridView::kDefaultRowHeight;
    const QRect cell = StringGrid1->CellRect(ACol, ARow);
    const int top = SheetGridView::kDefaultRowHeight + cell.top() - 2;
    const int left = cell.left() + 3;
    ComboBox1->setGeometry(left, top, width, height);
    ComboBox1->show();
}

// A selector not created yet has never been shown.
void TForm1::HideBasisSelector() {
    if (ComboBox1)
        ComboBox1->hide();
}

void TForm1::ComboBox1Change() {
    StoreBasisChoice(book_.state, ComboBox1->ItemIndex());
    ComboBox1->hide();
}

}  // namespace emission::ui
