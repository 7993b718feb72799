#pragma once

#include <QAbstractTableModel>
#include <QColor>

#include <cstdint>
#include <functional>
#include <string>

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
    // A cell may hold megabytes (a pasted or imported field), and laying such a text out at every
    // paint would stop the window. What the views draw, what the accessibility bridge reads and what
    // a tooltip shows (the display text) is the start of a longer text, up to this many bytes, and
    // an ellipsis; that fills a cell many times over. The cell keeps all its bytes, and the editor
    // (the edit text) gets them all.
    static constexpr std::size_t kShownCellBytes = 256;

    // An edit from a view writes the cell through the default error handler; reading a cell for
    // the views answers through it too, with no data when the reading fails.
    SheetTableModel(Sheet& sheet, bool editable, UncaughtErrorHandler& errors, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // An edit from a view goes to the recorder, which writes the cell (to keep it for undo), instead
    // of being written here. The text is in code page 936.
    using EditRecorder = std::function<void(int col, int row, std::string text)>;
    void recordEditsWith(EditRecorder recorder) { recordEdit_ = std::move(recorder); }

    // Tells the views whatever changed in the sheet since they last heard: a changed column count
    // (they gain or lose the columns at its end; the texts of columns beyond the count stay in
    // the sheet), then changed cells (drawn again, an open editor and the accessibility tree
    // updated). Does nothing while it is already telling them.
    void refresh();

protected:
    // What data answers for a valid index, read from the sheet.
    virtual QVariant cellData(const QModelIndex& index, int role) const;

private:
    static bool IsFixed(const QModelIndex& index) { return index.row() == 0 || index.column() == 0; }

    Sheet& sheet_;
    bool editable_;
    UncaughtErrorHandler& errors_;
    int shownColumns_;               // the column count the views know
    std::uint64_t shownChanges_;     // the sheet's change count when the views last heard
    bool refreshing_ = false;
    EditRecorder recordEdit_;
};

}  // namespace emission::ui
