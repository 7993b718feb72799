#include "ui/sheet_table_model.h"

#include "ui/gbk_text.h"

namespace emission::ui {

SheetTableModel::SheetTableModel(Sheet& sheet, bool editable, QObject* parent)
    : QAbstractTableModel(parent), sheet_(sheet), editable_(editable), shownColumns_(sheet.colCount()) {}

int SheetTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : sheet_.rowCount();
}

int SheetTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : shownColumns_;
}

QVariant SheetTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    const std::string& text = sheet_.text(index.column(), index.row());
    switch (role) {
    case Qt::DisplayRole:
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
    sheet_.setText(index.column(), index.row(), EncodeGbk(value.toString()));
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

Qt::ItemFlags SheetTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid() || IsFixed(index))
        return Qt::ItemIsEnabled;
    Qt::ItemFlags cellFlags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (editable_)
        cellFlags |= Qt::ItemIsEditable;
    return cellFlags;
}

void SheetTableModel::CellsChanged() {
    if (rowCount() > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::DisplayRole, Qt::EditRole});
}

void SheetTableModel::ColumnCountChanged() {
    const int count = sheet_.colCount();
    if (count < shownColumns_) {
        beginRemoveColumns({}, count, shownColumns_ - 1);
        shownColumns_ = count;
        endRemoveColumns();
    } else if (count > shownColumns_) {
        beginInsertColumns({}, shownColumns_, count - 1);
        shownColumns_ = count;
        endInsertColumns();
    }
}

}  // namespace emission::ui
