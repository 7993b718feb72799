#include "ui/sheet_grid_view.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <algorithm>

#include "ui/cell_text_tooltip.h"
#include "ui/live_cell_delegate.h"
#include "ui/uncaught_error.h"

namespace emission::ui {

SheetGridView::SheetGridView(bool editable, UncaughtErrorHandler& errors, QWidget* parent)
    : QTableView(parent), editable_(editable), errors_(errors) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(kBorderWidth);
    for (QHeaderView* header : {horizontalHeader(), verticalHeader()}) {
        header->hide();  // the headings are cells of row 0 and column 0
        header->setMinimumSectionSize(0);
        header->setSectionResizeMode(QHeaderView::Fixed);
    }
    horizontalHeader()->setDefaultSectionSize(kDefaultColWidth + kGridLineWidth);
    verticalHeader()->setDefaultSectionSize(kDefaultRowHeight + kGridLineWidth);
    setShowGrid(true);
    setGridStyle(Qt::SolidLine);
    setWordWrap(false);
    setTextElideMode(Qt::ElideNone);  // a long text is cut at the grid line
    new CellTextTooltip(this, errors);        // and shown whole when the pointer rests on it
    setCornerButtonEnabled(false);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    if (editable) {
        setItemDelegate(new LiveCellDelegate(errors, this));
        setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::AnyKeyPressed |
                        QAbstractItemView::EditKeyPressed | QAbstractItemView::DoubleClicked);
    } else {
        setEditTriggers(QAbstractItemView::NoEditTriggers);
    }
}

void SheetGridView::setModel(QAbstractItemModel* model) {
    // Connected before the view and its selection model connect themselves, so that they find the
    // current cell already in range and do not move it on their own.
    connect(model, &QAbstractItemModel::columnsAboutToBeRemoved, this, &SheetGridView::keepCurrentCellInRange);
    QTableView::setModel(model);
    connect(model, &QAbstractItemModel::columnsInserted, this, &SheetGridView::fitLastSections);
    connect(model, &QAbstractItemModel::columnsRemoved, this, &SheetGridView::fitLastSections);
    connect(model, &QAbstractItemModel::modelReset, this, &SheetGridView::fitLastSections);
    fitLastSections();
    setCurrentIndex(model->index(1, 1));
}

GridCoord SheetGridView::mouseCoord(int x, int y) const {
    const QModelIndex index = indexAt(QPoint(x, y));
    if (!index.isValid())
        return {-1, -1};
    return {index.column(), index.row()};
}

QRect SheetGridView::cellRect(int col, int row) const {
    return visualRect(model()->index(row, col));
}

void SheetGridView::closeCellEditor() {
    if (QWidget* editor = indexWidget(currentIndex()))
        closeEditor(editor, QAbstractItemDelegate::NoHint);
}

CellBlock SheetGridView::selectedBlock() const {
    const QItemSelection selection = selectionModel()->selection();
    if (selection.isEmpty()) {
        const QModelIndex current = currentIndex();
        const int col = std::max(current.column(), 1);
        const int row = std::max(current.row(), 1);
        return {col, row, col, row};
    }
    CellBlock block{selection.first().left(), selection.first().top(), selection.first().right(),
                    selection.first().bottom()};
    for (const QItemSelectionRange& range : selection) {
        block.firstCol = std::min(block.firstCol, range.left());
        block.firstRow = std::min(block.firstRow, range.top());
        block.lastCol = std::max(block.lastCol, range.right());
        block.lastRow = std::max(block.lastRow, range.bottom());
    }
    // A range that Ctrl+A selected starts at the headings, which are never selected themselves.
    block.firstCol = std::max(block.firstCol, 1);
    block.firstRow = std::max(block.firstRow, 1);
    return block;
}

// Only a left press on a cell moves the current cell; a press on a heading does nothing, and a
// right press just opens the context menu (the window sends that request after the press).
void SheetGridView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        leftPressOnHeading_ = !IsCell(indexAt(event->position().toPoint()));
        if (!leftPressOnHeading_) {
            QTableView::mousePressEvent(event);
            emit sheetClicked();
            return;
        }
    } else if (event->button() == Qt::RightButton) {
        rightReleaseAwaited_ = true;
    }
    event->accept();
}

// An editable grid moves its current cell only by presses and keys; a read-only grid also
// follows the pointer while the left button is held after a press on a cell.
void SheetGridView::mouseMoveEvent(QMouseEvent* event) {
    if ((event->buttons() & Qt::LeftButton) && (editable_ || leftPressOnHeading_)) {
        event->accept();
        return;
    }
    QTableView::mouseMoveEvent(event);
}

void SheetGridView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && !leftPressOnHeading_)
        QTableView::mouseReleaseEvent(event);
    else
        event->accept();
    if (event->button() == Qt::RightButton)
        rightReleaseAwaited_ = false;
    const QPoint at = event->position().toPoint();
    emit mouseReleased(at.x(), at.y());
}

void SheetGridView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        mousePressEvent(event);
        return;
    }
    leftPressOnHeading_ = !IsCell(indexAt(event->position().toPoint()));
    if (leftPressOnHeading_)
        event->accept();
    else
        QTableView::mouseDoubleClickEvent(event);  // a press on another cell than the first selects it
    emit sheetDoubleClicked();
}

void SheetGridView::keyPressEvent(QKeyEvent* event) {
    const QModelIndex before = currentIndex();
    QTableView::keyPressEvent(event);
    if (currentIndex() != before)
        emit sheetClicked();
}

// Tab and Backtab in the cell editor move the current cell too.
void SheetGridView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    const QModelIndex before = currentIndex();
    QTableView::closeEditor(editor, hint);
    emit editorClosed();
    if (currentIndex() != before)
        emit sheetClicked();
}

// The keys never move the current cell onto a heading: a move that would stops at the first
// row or column of cells.
QModelIndex SheetGridView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) {
    const QModelIndex target = QTableView::moveCursor(cursorAction, modifiers);
    if (!target.isValid())
        return target;
    return model()->index(std::max(target.row(), 1), std::max(target.column(), 1));
}

bool SheetGridView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    if (!QTableView::edit(index, trigger, event))
        return false;
    if (QWidget* editor = indexWidget(index))
        errors_.answer([&] { nameEditor(editor, index); });
    return true;
}

void SheetGridView::nameEditor(QWidget* editor, const QModelIndex& index) const {
    const QAbstractItemModel* sheet = model();
    editor->setAccessibleName(sheet->index(index.row(), 0).data().toString() + ' ' +
                              sheet->index(0, index.column()).data().toString());
}

void SheetGridView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    if (current.isValid())
        emit cellSelected(current.column(), current.row());
    QTableView::currentChanged(current, previous);
}

// The window's one context menu opens over all of it: the request goes on to the panel, from
// where it reaches the window, and the menu is open and closed again when sendEvent returns.
// The menu took the release of the right press that opened it, so that release is reported now,
// at the point of the press; a button still held is reported when it is released.
void SheetGridView::contextMenuEvent(QContextMenuEvent* event) {
    emit menuRequested();
    QWidget* panel = parentWidget();
    QContextMenuEvent request(event->reason(), panel->mapFromGlobal(event->globalPos()), event->globalPos(),
                              event->modifiers());
    QCoreApplication::sendEvent(panel, &request);
    event->accept();
    if (event->reason() == QContextMenuEvent::Mouse && rightReleaseAwaited_ &&
        !(QGuiApplication::mouseButtons() & Qt::RightButton)) {
        rightReleaseAwaited_ = false;
        emit mouseReleased(event->pos().x(), event->pos().y());
    }
}

void SheetGridView::keepCurrentCellInRange(const QModelIndex& parent, int first, int last) {
    const QModelIndex current = currentIndex();
    if (parent.isValid() || !current.isValid() || current.column() < first || current.column() > last)
        return;
    setCurrentIndex(model()->index(current.row(), first - 1));
}

void SheetGridView::fitLastSections() {
    const auto fit = [](QHeaderView* header, int cellSize) {
        const int count = header->count();
        for (int section = 0; section < count; ++section)
            header->resizeSection(section, section + 1 < count ? cellSize + kGridLineWidth : cellSize);
    };
    fit(horizontalHeader(), kDefaultColWidth);
    fit(verticalHeader(), kDefaultRowHeight);
}

}  // namespace emission::ui
