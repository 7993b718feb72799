// The window's part of a cycle switch: the grids show the new column counts, the panels take the
// cycle's width (the window fits itself to them), the caption changes, and the clear command runs
// as if chosen from the menu.
#include <QAction>

#include "ui/command_menu.h"
#include "ui/main_window.h"
#include "ui/sheet_panel.h"

namespace emission::ui {

CycleSwitchWindowSteps TForm1::CycleSwitchSteps() {
    // The grids take the new column count from their sheets at the switch's own step, so that a
    // current cell beyond it moves there, before the factors are written and the clear runs.
    return {
        .showDataColumns = [this](int) { RefreshViews(); },
        .setDataPanelWidth = [this](int width) { GroupBox1->resize(width, GroupBox1->height()); },
        .showResultColumns = [this](int) { RefreshViews(); },
        .setResultPanelWidth = [this](int width) { GroupBox2->resize(width, GroupBox2->height()); },
        .setCaption =
            [this](std::string_view caption) {
                caption_ = QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size()));
                ShowCaption();
            },
        .runClearCommand = [this] { PopupMenu1->N10->trigger(); },
    };
}

}  // namespace emission::ui
