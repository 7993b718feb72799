// Selections and mouse actions on the sheets: the cells selected last, and the basis selector that
// a release on the heading of CO, HC or NOx opens over that heading.
#include "sheets/gas_basis.h"
#include "ui/data_sheet_release.h"
#include "ui/basis_selector.h"
#include "ui/main_window.h"
#include "ui/sheet_grid_view.h"

namespace emission::ui {

// The result grid and the selector connect their handlers when they are created.
void MainWindow::connectTestDataHandlers() {
    connectHandler(dataGrid_, &SheetGridView::cellSelected, &MainWindow::testDataCellSelected);
    connectHandler(dataGrid_, &SheetGridView::sheetClicked, &MainWindow::testDataClicked);
    connectHandler(dataGrid_, &SheetGridView::menuRequested, &MainWindow::testDataMenuRequested);
    connectHandler(dataGrid_, &SheetGridView::mouseReleased, &MainWindow::testDataMouseReleased);
}

void MainWindow::testDataCellSelected(int col, int row) {
    windowState_.DataCol = col;
    windowState_.DataRow = row;
}

void MainWindow::resultCellSelected(int, int row) {
    windowState_.ResultRow = row;
}

void MainWindow::testDataClicked() {
    hideBasisSelector();
}

void MainWindow::testDataMenuRequested() {
    hideBasisSelector();
}

void MainWindow::testDataMouseReleased(int x, int y) {
    const GridCoord cell = dataGrid_->mouseCoord(x, y);
    switch (DecideDataSheetRelease(windowState_.BasisTarget, cell.col, cell.row)) {
    case DataSheetRelease::ShowBasisSelector:
        showBasisSelector(cell.col, cell.row);
        break;
    case DataSheetRelease::SwitchCycle:
        stepCycle();
        break;
    case DataSheetRelease::HideBasisSelector:
        hideBasisSelector();
        break;
    }
}

// Places the selector over the heading cell, one pixel left of and above it: its position is in
// the panel, while the cell's rectangle is in the grid's own coordinates.
void MainWindow::showBasisSelector(int col, int row) {
    if (!basisSelector_)
        createBasisSelector();
    if (const std::optional<Gas> gas = TargetGas(windowState_.BasisTarget))
        basisSelector_->setCurrentIndex(BasisOf(book_, *gas));
    const int width = SheetGridView::kDefaultColWidth + 3;
    const int height = SheetGridView::kDefaultRowHeight;
    const QRect cell = dataGrid_->cellRect(col, row);
    const int top = SheetGridView::kDefaultRowHeight + cell.top() - 2;
    const int left = cell.left() + 3;
    basisSelector_->setGeometry(left, top, width, height);
    basisSelector_->show();
}

// A selector not created yet has never been shown.
void MainWindow::hideBasisSelector() {
    if (basisSelector_)
        basisSelector_->hide();
}

void MainWindow::basisChoiceChanged() {
    if (const std::optional<Gas> gas = TargetGas(windowState_.BasisTarget))
        SetBasis(book_, *gas, basisSelector_->itemIndex());
    basisSelector_->hide();
}

}  // namespace emission::ui
