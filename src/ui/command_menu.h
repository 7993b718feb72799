#pragma once

#include <QMenu>

namespace emission::ui {

// The window's context menu: eight command items and four separators in their fixed order, with
// the visibility of the data view. Those items are always enabled and carry no shortcut or
// accelerator; a separator is drawn only between two shown items. After them, behind a separator,
// come the commands that keep the engineer's work (copy, undo and redo, save), each with its
// shortcut, which works from anywhere in the window while the item is shown. The items' commands
// are connected by the window that owns the menu. The two report commands follow the export and
// are offered with it.
class CommandMenu : public QMenu {
    Q_OBJECT
public:
    explicit CommandMenu(QWidget* parent);

    QAction* const importFile;      // import from a text file (object name N6)
    QAction* const pasteRow;        // paste a row from the clipboard (N1)
    QAction* const enterPm;         // PM entry (kl)
    QAction* const beforeCompute;   // separator (N4)
    QAction* const compute;         // compute (N2)
    QAction* const exportAll;       // export to a text file (N7)
    QAction* const exportReport;    // the test report as a PDF file; shown with the export
    QAction* const printReport;     // the test report through the print dialog; shown with the export
    QAction* const beforeReenter;   // separator (N8)
    QAction* const reenter;         // re-enter (N3)
    QAction* const beforeClear;     // separator (N9)
    QAction* const clearData;       // clear (N10)
    QAction* const beforeExit;      // separator (N5)
    QAction* const exitProgram;     // exit, never shown (N11)

    QAction* const copySeparator;
    QAction* const copySelection;   // Ctrl+C: the selected cells of the shown sheet
    QAction* const copyWholeSheet;  // the shown sheet with its headings
    QAction* const undoSeparator;
    QAction* const undoDataChange;  // Ctrl+Z; shown in the data view only
    QAction* const redoDataChange;  // Ctrl+Y or Ctrl+Shift+Z; shown in the data view only
    QAction* const saveSeparator;
    QAction* const saveTestData;    // Ctrl+S: the test data in the import's format
};

}  // namespace emission::ui
