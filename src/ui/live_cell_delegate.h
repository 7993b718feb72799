#pragma once

#include <QStyledItemDelegate>

namespace emission::ui {

// In-place editor of a grid cell: free text in a line editor whose text becomes the cell's text
// at every change, so a command run while the cell is still being edited sees what was typed.
class LiveCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    // Leaves the editor alone when it already shows the cell's text: every keystroke writes the
    // cell, and loading the text back would move the cursor.
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    // Writes the cell only once the user has changed the editor's text: an editor opened and closed
    // without an edit leaves the cell's bytes as they are, also bytes that show as undecodable.
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
};

}  // namespace emission::ui
