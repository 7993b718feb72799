/*
 * Answers a view's reads straight from the sheet and passes its edits on as encoded bytes. The
 * shown column count and change count record what the views were last told, and refresh compares
 * them with the sheet to decide which signals to send. An edit emits no signal of its own, so a
 * write stays unannounced until refresh runs.
 */
#include "ui/sheet_table_model.h"

#include <QScopedValueRollback>

#include "qt_text/gbk_text.h"
#include "ui/uncaught_error.h"

namespace emission::ui {

SheetTableModel::SheetTableModel(Sheet& sheet, bool editable, UncaughtErrorHandler& errors, QObject* parent)
    : QAbstractTableModel(parent),
      sheet_(sheet),
      editable_(editable),
      errors_(errors),
      shownColumns_(sheet.colCount()),
      shownChanges_(sheet.changeCount()) {}

int SheetTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : sheet_.rowCount();
}

int SheetTableModel::columnCount(const QModelIndex& parent) const {
    // Gives the announced count, not the sheet's current one, because Qt expects it to change only
    // between the begin and end calls in refresh.
    return parent.isValid() ? 0 : shownColumns_;
}

QVariant SheetTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    return errors_.answer(QVariant(), [&] { return cellData(index, role); });
}

QVariant SheetTableModel::cellData(const QModelIndex& index, int role) const {
    const std::string& text = sheet_.text(index.column(), index.row());
    switch (role) {
    case Qt::DisplayRole:
        // The limit counts encoded bytes, not characters: a text of 256 bytes is shown whole, one
        // of 257 is cut.
        if (text.size() > kShownCellBytes)
            return DecodeGbkStart(text, kShownCellBytes) + QChar(0x2026);  // "…"
        return DecodeGbk(text);
    case Qt::EditRole:
        return DecodeGbk(text);
    case Qt::BackgroundRole:
        return IsFixed(index) ? QVariant(kFixedCellColor) : QVariant();
    default:
        return {};
    }
}

bool SheetTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    bool written = false;
    errors_.run([&] {  // the views then hear of the change from the handler's refresh
        std::string text = EncodeGbk(value.toString());
        if (recordEdit_)
            recordEdit_(index.column(), index.row(), std::move(text));
        else
            sheet_.setText(index.column(), index.row(), text);
        // Not reached when encoding or writing throws; run catches the error and setData returns
        // false.
        written = true;
    });
    return written;
}

Qt::ItemFlags SheetTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid() || IsFixed(index))
        return Qt::ItemIsEnabled;
    Qt::ItemFlags cellFlags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (editable_)
        cellFlags |= Qt::ItemIsEditable;
    return cellFlags;
}

void SheetTableModel::refresh() {
    if (refreshing_)
        return;  // a view's answer to the notification came back here
    const QScopedValueRollback<bool> refreshing(refreshing_, true);
    const int count = sheet_.colCount();
    if (count < shownColumns_) {
        // The last index is inclusive: with 10 columns shown and 7 in the sheet, columns 7 to 9
        // go.
        beginRemoveColumns({}, count, shownColumns_ - 1);
        shownColumns_ = count;
        endRemoveColumns();
    } else if (count > shownColumns_) {
        beginInsertColumns({}, shownColumns_, count - 1);
        shownColumns_ = count;
        endInsertColumns();
    }
    // Follows the column signals so that the range below is built from the new column count.
    if (sheet_.changeCount() != shownChanges_) {
        shownChanges_ = sheet_.changeCount();
        if (rowCount() > 0 && columnCount() > 0)
            emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::DisplayRole, Qt::EditRole});
    }
}

}  // namespace emission::ui
