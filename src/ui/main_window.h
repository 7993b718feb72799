#pragma once

#include <QWidget>

#include "sheets/workbook.h"
#include "ui/uncaught_error.h"

class QComboBox;

namespace emission::ui {

class CommandMenu;
class Dialogs;
class PanelAutoSize;
class SheetGridView;
class SheetPanel;
class SheetTableModel;

// The main window Form1. It owns the workbook (both sheets and the state variables); the grids
// show the sheets through models over the workbook's own cells. The window starts in the data
// view; the context menu's commands switch between it and the result view. Handlers are named
// after the component and the event they answer; each command lives with its kind of work.
class TForm1 : public QWidget {
    Q_OBJECT
public:
    explicit TForm1(Dialogs& dialogs, QWidget* parent = nullptr);
    ~TForm1() override;

    Workbook& Book() { return book_; }

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Creation handler: start-up contents of the sheets and state, then the panel sizes.
    void FormCreate();

    // Menu commands (main_window_commands.cpp).
    void N2Click();   // compute, then the result view; on failure the data view and a message
    void N3Click();   // re-enter: back to the data view
    void klClick();   // PM entry, then compute
    void N10Click();  // clear the test data
    void N11Click();  // exit item: no command

    // Data exchange commands (main_window_exchange.cpp).
    void N6Click();  // import the test data from a text file chosen in OpenDialog1
    void N1Click();  // paste one row from the clipboard into the row selected last
    void N7Click();  // export both sheets to a text file

    // Every command runs through the default error handler, whether chosen or triggered by code.
    void ConnectCommand(QAction* item, void (TForm1::*command)());
    // Shift+F10 opens the menu as the menu key does, over the widget that has the focus.
    void OpenMenuFromKeyboard();

    Workbook book_;
    Dialogs& dialogs_;
    UncaughtErrorHandler uncaughtErrors_;

    SheetPanel* GroupBox2;
    SheetGridView* StringGrid2;
    SheetPanel* GroupBox1;
    SheetGridView* StringGrid1;
    QComboBox* ComboBox1;
    CommandMenu* PopupMenu1;

    SheetTableModel* dataModel_;
    SheetTableModel* resultModel_;
    PanelAutoSize* autoSize_;
};

}  // namespace emission::ui
