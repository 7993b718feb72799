// Unsaved test data: the title marks it, and closing the window asks whether to save it first.
#include <QAction>
#include <QCloseEvent>
#include <QUndoStack>

#include "sheets/startup_contents.h"
#include "ui/command_menu.h"
#include "ui/dialogs.h"
#include "ui/main_window.h"

namespace emission::ui {

// The undo stack is clean where the test data was last imported, saved or exported; empty test
// data is never unsaved.
bool MainWindow::holdsUnsavedTestData() const { return !undoStack_->isClean() && HoldsTestData(book_); }

void MainWindow::showCaption() {
    const QString title = holdsUnsavedTestData() ? caption_ + QLatin1Char('*') : caption_;
    if (windowTitle() != title)
        setWindowTitle(title);
}

// Anything that fails on the way keeps the window open.
void MainWindow::closeEvent(QCloseEvent* event) {
    bool closes = false;
    uncaughtErrors_.run([&] { closes = mayClose(); });
    event->setAccepted(closes);
}

bool MainWindow::mayClose() {
    if (!holdsUnsavedTestData())
        return true;
    switch (dialogs_.askToSave(this, QStringLiteral("保存试验数据"),
                               QStringLiteral("试验数据已修改，尚未保存。\r关闭前是否保存？"))) {
    case Dialogs::SaveAnswer::Save:
        commandMenu_->saveTestData->trigger();
        return !holdsUnsavedTestData();  // not when the save was cancelled or failed
    case Dialogs::SaveAnswer::DontSave:
        return true;
    case Dialogs::SaveAnswer::Cancel:
        break;
    }
    return false;
}

}  // namespace emission::ui
