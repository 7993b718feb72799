// The window's part of a cycle switch: the grids show the new column counts, the panels take the
// cycle's width (the window fits itself to them), the caption changes, and the clear command runs
// as if chosen from the menu.
#include <QAction>

#include "ui/command_menu.h"
#include "ui/main_window.h"
#include "ui/sheet_panel.h"
#include "ui/sheet_table_model.h"

namespace emission::ui {

CycleSwitchWindowSteps TForm1::CycleSwitchSteps() {
    // The models take the new column count from their sheets.
    return {
        .showDataColumns = [this](int) { dataModel_->ColumnCountChanged(); },
        .setDataPanelWidth = [this](int width) { GroupBox1->resize(width, GroupBox1->height()); },
        .showResultColumns = [this](int) { resultModel_->ColumnCountChanged(); },
        .setResultPanelWidth = [this](int width) { GroupBox2->resize(width, GroupBox2->height()); },
        .setCaption =
            [this](std::string_view caption) {
                setWindowTitle(QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())));
            },
        .runClearCommand = [this] { PopupMenu1->N10->trigger(); },
    };
}

}  // namespace emission::ui
