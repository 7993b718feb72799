// A release on the heading of row 10: the workbook takes the next cycle, the window shows it (the
// grids the new column counts, the panels the cycle's width, which the window fits itself to, and
// the caption), and the clear command runs as if chosen from the menu.
#include <QAction>

#include "sheets/cycle_switch.h"
#include "ui/command_menu.h"
#include "ui/cycle_presentation.h"
#include "ui/main_window.h"
#include "ui/sheet_panel.h"

namespace emission::ui {

// One step of undo with the clear it runs.
void MainWindow::stepCycle() {
    recordTestDataChange([this] {
        if (const CycleDefinition* next = NextCycle(book_)) {
            SetCycle(book_, *next);
            showCycle(*next);
        }
        commandMenu_->clearData->trigger();
    });
}

// The grids take the new column counts before the clear runs, so that a current cell beyond them
// moves into range. The 8-mode panel narrows after its grid has fewer columns; the others change
// width first.
void MainWindow::showCycle(const CycleDefinition& cycle) {
    const CyclePresentation presentation = PresentationOfCycle(cycle.modeCount);
    const auto setDataPanelWidth = [&] { dataPanel_->resize(presentation.panelWidth, dataPanel_->height()); };
    if (cycle.modeCount == Cycle8().modeCount) {
        refreshViews();
        setDataPanelWidth();
    } else {
        setDataPanelWidth();
        refreshViews();
    }
    resultPanel_->resize(presentation.panelWidth, resultPanel_->height());
    caption_ = presentation.caption;
    showCaption();
}

}  // namespace emission::ui
