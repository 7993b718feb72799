#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>

#include "report/report_fields.h"
#include "sheets/cycle_table.h"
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

// The main window (object name "Form1"). It owns the workbook (both sheets and the state
// variables) and the state of its own (the basis target and the cells selected last); the grids
// show the sheets through models over the workbook's own cells. The window starts in the data
// view; the context menu's commands switch between it and the result view. It carries out every
// command through the core's functions and then arranges itself; each command lives with its
// kind of work.
class MainWindow : public QWidget {
    Q_OBJECT
public:
    explicit MainWindow(Dialogs& dialogs, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The window's own state variables: the gas whose basis the selector edits (1 CO, 2 HC,
    // 3 NOx; 0 none yet) and the cells selected last (0: none yet). The paste goes to the
    // test-data row selected last; the comparison is shown when the result line was.
    struct WindowState {
        std::int32_t BasisTarget = 0;
        std::int32_t DataCol = 0;
        std::int32_t DataRow = 0;
        std::int32_t ResultRow = 0;
    };

    Workbook& book() { return book_; }
    WindowState& windowState() { return windowState_; }

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void changeEvent(QEvent* event) override;
    // Unsaved test data: asks whether to save first (main_window_unsaved.cpp).
    void closeEvent(QCloseEvent* event) override;

private:
    // Creation handler: start-up contents of the sheets and state, then the panel sizes.
    void startUp();

    // Menu commands (main_window_commands.cpp).
    void computeResults();     // compute, then the result view; on failure the data view and a message
    void reenterData();        // back to the data view
    void enterPmAndCompute();  // PM entry, then compute
    void clearData();          // clear the test data
    void exitItemChosen();     // the exit item: no command
    void offerViewCommands(bool resultView);  // the menu items of the view shown

    // Selections and mouse actions on the sheets, and the basis selector (main_window_tracking.cpp).
    void connectTestDataHandlers();
    void testDataCellSelected(int col, int row);  // DataCol, DataRow := the cell
    void resultCellSelected(int col, int row);    // ResultRow := the row
    void testDataClicked();                       // hides the selector
    void testDataMenuRequested();                 // hides the selector; the menu then opens
    void testDataMouseReleased(int x, int y);     // selector over a gas heading, or the cycle switch
    void showBasisSelector(int col, int row);
    void hideBasisSelector();
    void basisChoiceChanged();                    // stores the choice in the targeted gas's flag

    // A release on the heading of row 10 (main_window_cycle_switch.cpp).
    void stepCycle();                              // the next cycle, then the clear command
    void showCycle(const CycleDefinition& cycle);  // columns, panel widths and caption of the cycle

    // Double-click on the result sheet: the comparison with the Euro II limits
    // (main_window_assessment.cpp).
    void resultsDoubleClicked();

    // Components hidden at start, created when first shown (main_window.cpp): the result grid
    // with the result view, the basis selector when it first opens.
    void createResultGrid();
    void createBasisSelector();
    // Keyboard focus order: the result grid, then the test-data grid, then the selector, also
    // for those created later (main_window.cpp).
    void keepFocusOrder();

    // Keyboard focus follows the view (main_window_commands.cpp): a focus left in the panel just
    // hidden goes to the grid just shown, on its current cell.
    void focusShownGrid(SheetGridView* shown);

    // The one place where the grids learn what changed in the sheets; the default error handler
    // calls it after every entry from Qt, and the cycle switch before the panels change width.
    void refreshViews();

    // Connects a notification to a handler that runs through the default error handler.
    template <class Sender, class... Args>
    void connectHandler(Sender* sender, void (Sender::*notification)(Args...), void (MainWindow::*handler)(Args...)) {
        connect(sender, notification, this,
                [this, handler](Args... args) { uncaughtErrors_.run([&] { (this->*handler)(args...); }); });
    }

    // Data exchange commands (main_window_exchange.cpp).
    void importTestData();  // the test data from a text file chosen in the open dialog
    void pasteRow();        // one row from the clipboard into the row selected last
    void exportAllData();   // both sheets to a text file
    void saveTestData();    // the test data to a file in the import's format

    // The test report of the results (main_window_report.cpp): asks for the identification fields,
    // then writes it to a PDF file or prints it. Offered with the export, in the result view.
    void exportReport();
    void printReport();
    void offerReports(bool offered);
    report::ReportHeader currentReportHeader() const;

    // Copy to the clipboard (main_window_copy.cpp).
    void copySelection();   // the selected cells of the shown sheet
    void copyWholeSheet();  // the shown sheet with its headings

    // Undo and redo of the changes of the test data (main_window_undo.cpp). A change is an edit of
    // a cell, or a command run through recordTestDataChange; a change nested in another is part
    // of it (the clear that a cycle switch runs).
    void recordCellEdit(int col, int row, std::string text);
    void recordTestDataChange(const std::function<void()>& change);
    TestDataState captureTestData() const;
    void restoreTestData(const TestDataState& state);
    void undoDataChange();
    void redoDataChange();
    // Undo and redo are offered in the data view only.
    void offerUndo(bool offered);

    // Unsaved test data (main_window_unsaved.cpp): rows 1 to 9 hold data that changed since it
    // was last imported, saved or exported. The title shows it with "*" after the caption.
    bool holdsUnsavedTestData() const;
    void showCaption();
    // Whether the window may close: asks when the data is unsaved, and saves if so answered.
    bool mayClose();

    // Every command runs through the default error handler, whether chosen or triggered by code.
    void connectCommand(QAction* item, void (MainWindow::*command)());
    // Shift+F10 opens the menu as the menu key does, over the widget that has the focus.
    void openMenuFromKeyboard();

    Workbook book_;
    WindowState windowState_;
    Dialogs& dialogs_;
    UncaughtErrorHandler uncaughtErrors_;

    SheetPanel* resultPanel_;
    SheetGridView* resultGrid_ = nullptr;  // created with the result view (createResultGrid)
    SheetPanel* dataPanel_;
    SheetGridView* dataGrid_;
    BasisSelector* basisSelector_ = nullptr;  // created when it first opens (createBasisSelector)
    CommandMenu* commandMenu_;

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
