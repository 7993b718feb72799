#pragma once

#include <QTableView>

#include "exchange/copy_text.h"

namespace emission::ui {

class UncaughtErrorHandler;

// A cell of a grid as (column, row), both from 0; -1 for both outside every cell.
struct GridCoord {
    int col;
    int row;
};

// A grid of text cells in the look of the sheets: the model's row 0 and column 0 are the fixed
// headings, columns 50 and rows 18 pixels high plus a one-pixel grid line, a sunken border of two
// pixels. One cell is current; a block of cells around it can be selected with Shift and the arrow
// keys or Shift and a click, and Ctrl+A selects every cell. An editable grid edits in place with
// free text.
//
// Only cells that are not headings become current: by a left press, by the keyboard, in a
// read-only grid also by dragging with the left button held after a press on a cell, and by the
// grid itself when its column count shrinks below the current column (the current cell then
// goes to the new last column, same row). The notifications below come in the order of the
// user's actions; a selection always comes before the click or double-click of its press.
class SheetGridView : public QTableView {
    Q_OBJECT
public:
    static constexpr int kDefaultColWidth = 50;
    static constexpr int kDefaultRowHeight = 18;
    static constexpr int kGridLineWidth = 1;
    static constexpr int kBorderWidth = 2;

    // Its cell editor, its naming and its tooltip answer through the default error handler.
    SheetGridView(bool editable, UncaughtErrorHandler& errors, QWidget* parent);

    // Also makes cell (1, 1) current, as both sheets come up.
    void setModel(QAbstractItemModel* model) override;

    // Hit test: the cell under a point of the grid's own coordinates (its viewport), as the grid
    // shows it.
    GridCoord mouseCoord(int x, int y) const;
    // A cell's rectangle in the grid's own coordinates.
    QRect cellRect(int col, int row) const;

    // Closes the cell editor, if one is open, without writing: every keystroke has already
    // written its text into the cell.
    void closeCellEditor();

    // The selected block of cells (the smallest block that holds every selected cell, headings
    // left out), or the current cell when none is selected.
    CellBlock selectedBlock() const;

signals:
    // The current cell changes to (col, row), whatever moved it.
    void cellSelected(int col, int row);
    // A left press on a cell that is not a heading, or a keyboard move of the current cell.
    void sheetClicked();
    // A left double-click anywhere on the grid.
    void sheetDoubleClicked();
    // The context menu is about to open over the grid.
    void menuRequested();
    // A mouse button was released over the grid at (x, y) in its own coordinates. For a right
    // press, whose context menu takes the release, this comes once the menu has closed.
    void mouseReleased(int x, int y);
    // A cell editor has closed, whatever closed it.
    void editorClosed();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // Typing never moves the current cell to a cell whose text begins with what was typed.
    void keyboardSearch(const QString&) override {}
    void contextMenuEvent(QContextMenuEvent* event) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    using QTableView::edit;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    bool IsCell(const QModelIndex& index) const { return index.isValid() && index.row() > 0 && index.column() > 0; }
    // Each cell carries the grid line after it; the last row and column need none, so that all
    // cells fit exactly into n * (size + line) - line pixels without a scroll bar.
    void fitLastSections();
    // Before columns go, a current cell among them moves to the last column that stays.
    void keepCurrentCellInRange(const QModelIndex& parent, int first, int last);

    // An editor that opens is named for screen readers after its cell's row and column headings.
    void nameEditor(QWidget* editor, const QModelIndex& index) const;

    const bool editable_;
    UncaughtErrorHandler& errors_;
    bool leftPressOnHeading_ = false;   // the last left press fell on a heading or outside the cells
    bool rightReleaseAwaited_ = false;  // a right press opened the menu; its release is still to report
};

}  // namespace emission::ui
