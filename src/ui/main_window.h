#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>

#include "sheets/cycle_switch.h"
#include "report/report_fields.h"
#include "sheets/workbook.h"
#include "ui/uncaught_error.h"

class QUndoStack;

namespace emission::ui {

class BasisSelector;
class CommandMenu;
class Dialogs;
class PanelAutoSize;
class SheetGridView;
class SheetPanel;
class SheetTableModel;
struct TestDataState;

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
    // Unsaved test data: asks whether to save first (main_window_unsaved.cpp).
    void closeEvent(QCloseEvent* event) override;

private:
    // Creation handler: start-up contents of the sheets and state, then the panel sizes.
    void FormCreate();

    // Menu commands (main_window_commands.cpp).
    void N2Click();   // compute, then the result view; on failure the data view and a message
    void N3Click();   // re-enter: back to the data view
    void klClick();   // PM entry, then compute
    void N10Click();  // clear the test data
    void N11Click();  // exit item: no command

    // Selections and mouse actions on the sheets, and the basis selector (main_window_tracking.cpp).
    void ConnectDataSheetHandlers();
    void StringGrid1SelectCell(int ACol, int ARow);  // DataCol, DataRow := the cell
    void StringGrid2SelectCell(int ACol, int ARow);  // ResultRow := the row
    void StringGrid1Click();                         // hides the selector
    void StringGrid1ContextPopup();                  // hides the selector; the menu then opens
    void StringGrid1MouseUp(int X, int Y);           // selector over a gas heading, or the cycle switch
    void ShowBasisSelector(int ACol, int ARow);
    void HideBasisSelector();
    void ComboBox1Change();                          // stores the choice in the targeted flag

    // The window's steps of a cycle switch (main_window_cycle_switch.cpp).
    CycleSwitchWindowSteps CycleSwitchSteps();

    // Double-click on the result sheet: the comparison with the Euro II limits
    // (main_window_assessment.cpp).
    void StringGrid2DblClick();

    // Components hidden at start, created when first shown (main_window.cpp): the result grid
    // with the result view, the basis selector when it first opens.
    void CreateResultGrid();
    void CreateBasisSelector();
    // Keyboard focus order: the result grid, then the test-data grid, then the selector, also
    // for those created later (main_window.cpp).
    void KeepFocusOrder();

    // Keyboard focus follows the view (main_window_commands.cpp): a focus left in the panel just
    // hidden goes to the grid just shown, on its current cell.
    void FocusShownGrid(SheetGridView* shown);

    // The one place where the grids learn what changed in the sheets; the default error handler
    // calls it after every entry from Qt, and the cycle switch at its column-count steps.
    void RefreshViews();

    // Connects a notification to a handler that runs through the default error handler.
    template <class Sender, class... Args>
    void ConnectHandler(Sender* sender, void (Sender::*notification)(Args...), void (TForm1::*handler)(Args...)) {
        connect(sender, notification, this,
                [this, handler](Args... args) { uncaughtErrors_.Run([&] { (this->*handler)(args...); }); });
    }

    // Data exchange commands (main_window_exchange.cpp).
    void N6Click();  // import the test data from a text file chosen in OpenDialog1
    void N1Click();  // paste one row from the clipboard into the row selected last
    void N7Click();  // export both sheets to a text file
    void SaveTestData();  // the test data to a file in the import's format

    // The test report of the results (main_window_report.cpp): asks for the identification fields,
    // then writes it to a PDF file or prints it. Offered with the export, in the result view.
    void ExportReport();
    void PrintReport();
    void OfferReports(bool offered);
    report::ReportHeader CurrentReportHeader() const;

    // Copy to the clipboard (main_window_copy.cpp).
    void CopySelection();   // the selected cells of the shown sheet
    void CopyWholeSheet();  // the shown sheet with its headings

    // Undo and redo of the changes of the test data (main_window_undo.cpp). A change is an edit of
    // a cell, or a command run through RecordTestDataChange; a change nested in another is part
    // of it (the clear that a cycle switch runs).
    void RecordCellEdit(int col, int row, std::string text);
    void RecordTestDataChange(const std::function<void()>& change);
    TestDataState CaptureTestData() const;
    void RestoreTestData(const TestDataState& state);
    void UndoDataChange();
    void RedoDataChange();
    // Undo and redo are offered in the data view only.
    void OfferUndo(bool offered);

    // Unsaved test data (main_window_unsaved.cpp): rows 1 to 9 hold data that changed since it
    // was last imported, saved or exported. The title shows it with "*" after the caption.
    bool HoldsUnsavedTestData() const;
    void ShowCaption();
    // Whether the window may close: asks when the data is unsaved, and saves if so answered.
    bool MayClose();

    // Every command runs through the default error handler, whether chosen or triggered by code.
    void ConnectCommand(QAction* item, void (TForm1::*command)());
    // Shift+F10 opens the menu as the menu key does, over the widget that has the focus.
    void OpenMenuFromKeyboard();

    Workbook book_;
    Dialogs& dialogs_;
    UncaughtErrorHandler uncaughtErrors_;

    SheetPanel* GroupBox2;
    SheetGridView* StringGrid2 = nullptr;  // created with the result view (CreateResultGrid)
    SheetPanel* GroupBox1;
    SheetGridView* StringGrid1;
    BasisSelector* ComboBox1 = nullptr;  // created when it first opens (CreateBasisSelector)
    CommandMenu* PopupMenu1;

    SheetTableModel* dataModel_;
    SheetTableModel* resultModel_;
    PanelAutoSize* autoSize_;

    QUndoStack* undoStack_;
    bool recordingChange_ = false;    // a recorded change runs; changes nested in it are its part
    std::uint64_t editorsClosed_ = 0;  // cell editors closed so far: edits merge within one editor
    QString caption_;                  // the caption, without the unsaved marker
    QString dataFileName_;             // the file the test data was imported from or saved to last
    report::ReportFields reportFields_;  // the report's identification, kept for the rest of the run
};

}  // namespace emission::ui
