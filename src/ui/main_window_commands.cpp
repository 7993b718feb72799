// The commands of the context menu that compute and switch between the data and result views.
#include <QAction>

#include "calc/compute_failure_notice.h"
#include "calc/compute_run.h"
#include "sheets/startup_contents.h"
#include "ui/command_menu.h"
#include "ui/dialogs.h"
#include "qt_text/gbk_text.h"
#include "ui/main_window.h"
#include "ui/sheet_grid_view.h"
#include "ui/sheet_panel.h"

namespace emission::ui {

void TForm1::N2Click() {
    try {
        ComputeResultSheet(book_);  // what it wrote before a failure stays
        GroupBox2->move(GroupBox2->x(), GroupBox1->y());
        StringGrid1->CloseCellEditor();
        GroupBox1->hide();
        if (!StringGrid2)
            CreateResultGrid();
        GroupBox2->show();
        PopupMenu1->N3->setVisible(true);
        PopupMenu1->N2->setVisible(false);
        PopupMenu1->N1->setVisible(false);
        PopupMenu1->N7->setVisible(true);
        PopupMenu1->N10->setVisible(false);
        PopupMenu1->N6->setVisible(false);
        OfferReports(true);
        OfferUndo(false);
        FocusShownGrid(StringGrid2);
    } catch (...) {
        PopupMenu1->N3->trigger();
        dialogs_.Message(this, DecodeGbk(kComputeFailureTitle), DecodeGbk(kComputeFailureText), QMessageBox::Critical);
    }
}

void TForm1::N3Click() {
    GroupBox2->hide();
    GroupBox1->show();
    PopupMenu1->N3->setVisible(false);
    PopupMenu1->N1->setVisible(true);
    PopupMenu1->N2->setVisible(true);
    PopupMenu1->N7->setVisible(false);
    PopupMenu1->N10->setVisible(true);
    PopupMenu1->N6->setVisible(true);
    OfferReports(false);
    OfferUndo(true);
    FocusShownGrid(StringGrid1);
}

// Keys never reach a hidden grid, editor or selector. A focus still shown (an editor open in the
// data view when a compute fails there) stays.
void TForm1::FocusShownGrid(SheetGridView* shown) {
    const QWidget* focus = focusWidget();
    if (!focus || !focus->isVisible())
        shown->setFocus(Qt::OtherFocusReason);
}

void TForm1::klClick() {
    book_.state.PmText.clear();
    if (const auto typed = dialogs_.InputLine(this, QStringLiteral("输入PM值："), QStringLiteral("ｇ/kW.h "), 255))
        book_.state.PmText = EncodeGbk(*typed);
    PopupMenu1->N2->trigger();
}

void TForm1::N10Click() {
    RecordTestDataChange([this] { ClearTestData(book_); });
    dataFileName_.clear();  // the data no longer comes from that file
}

// The exit item is never shown and has no command: the window is closed through its title bar.
void TForm1::N11Click() {}

}  // namespace emission::ui
