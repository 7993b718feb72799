#pragma once

#include <QStyledItemDelegate>

#include "ui/uncaught_error.h"

namespace emission::ui {

// In-place editor of a grid cell: free text in a line editor whose text becomes the cell's text
// at every change, so a command run while the cell is still being edited sees what was typed.
class LiveCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    // Opening an editor and loading it answer through the default error handler: no editor, or
    // the editor left as it is, when that fails.
    LiveCellDelegate(UncaughtErrorHandler& errors, QObject* parent) : QStyledItemDelegate(parent), errors_(errors) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    // Leaves the editor alone when it already shows the cell's text: every keystroke writes the
    // cell, and loading the text back would move the cursor.
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    // Writes the cell only once the user has changed the editor's text: an editor opened and closed
    // without an edit leaves the cell's bytes as they are, also bytes that show as undecodable.
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private:
    QWidget* createLineEditor(QWidget* parent) const;
    void loadEditor(QWidget* editor, const QModelIndex& index) const;

    UncaughtErrorHandler& errors_;
};

}  // namespace emission::ui
