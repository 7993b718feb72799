#pragma once

#include <QAbstractTableModel>
#include <QColor>

#include <cstdint>

#include "sheets/sheet.h"

namespace emission::ui {

class UncaughtErrorHandler;

// Shows a core sheet to a grid view: the cells are the sheet's own texts (no copy is kept here),
// decoded from code page 936 for display and encoded again when the user edits a cell. Row 0
// and column 0 are the fixed headings: drawn sky blue, never selected or edited.
class SheetTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static inline const QColor kFixedCellColor{166, 202, 240};  // sky blue

    // An edit from a view writes the cell through the default error handler.
    SheetTableModel(Sheet& sheet, bool editable, UncaughtErrorHandler& errors, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Tells the views whatever changed in the sheet since they last heard: a changed column count
    // (they gain or lose the columns at its end; the texts of columns beyond the count stay in
    // the sheet), then changed cells (drawn again, an open editor and the accessibility tree
    // updated). Does nothing while it is already telling them.
    void Refresh();

private:
    static bool IsFixed(const QModelIndex& index) { return index.row() == 0 || index.column() == 0; }

    Sheet& sheet_;
    bool editable_;
    UncaughtErrorHandler& errors_;
    int shownColumns_;               // the column count the views know
    std::uint64_t shownChanges_;     // the sheet's change count when the views last heard
    bool refreshing_ = false;
};

}  // namespace emission::ui
