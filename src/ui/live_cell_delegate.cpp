/*
 * Edits a grid cell in a line editor and writes the cell while the user types. Each edit emits
 * commitData, on which the view calls setModelData; when the changed cell is loaded back,
 * loadEditor finds the same text and leaves the cursor alone.
 */
#include "ui/live_cell_delegate.h"

#include <QLineEdit>

namespace emission::ui {

QWidget* LiveCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                        const QModelIndex&) const {
    return errors_.answer<QWidget*>(nullptr, [&] { return createLineEditor(parent); });
}

void LiveCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    errors_.answer([&] { loadEditor(editor, index); });
}

QWidget* LiveCellDelegate::createLineEditor(QWidget* parent) const {
    auto* editor = new QLineEdit(parent);
    editor->setFrame(false);
    // A right-click on the editor opens the window's menu, as anywhere else on the grid.
    editor->setContextMenuPolicy(Qt::NoContextMenu);
    // textEdited, unlike textChanged, is not emitted by setText, so loading a cell does not write
    // it back. The cast is needed because this method is const and the signal is not.
    connect(editor, &QLineEdit::textEdited, this,
            [this, editor] { emit const_cast<LiveCellDelegate*>(this)->commitData(editor); });
    return editor;
}

void LiveCellDelegate::loadEditor(QWidget* editor, const QModelIndex& index) const {
    auto* lineEdit = static_cast<QLineEdit*>(editor);
    const QString text = index.data(Qt::EditRole).toString();
    if (lineEdit->text() != text)
        lineEdit->setText(text);
}

void LiveCellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    // setText clears the modified flag, so text that was only loaded is not written.
    if (static_cast<QLineEdit*>(editor)->isModified())
        QStyledItemDelegate::setModelData(editor, model, index);
}

}  // namespace emission::ui
