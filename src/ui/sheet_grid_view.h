#pragma once

#include <QTableView>

namespace emission::ui {

// A grid of text cells in the look of the sheets: the model's row 0 and column 0 are the fixed
// headings, columns 50 and rows 18 pixels high plus a one-pixel grid line, a sunken border of two
// pixels, one cell selected at a time. An editable grid edits in place with free text.
class SheetGridView : public QTableView {
    Q_OBJECT
public:
    static constexpr int kDefaultColWidth = 50;
    static constexpr int kDefaultRowHeight = 18;
    static constexpr int kGridLineWidth = 1;
    static constexpr int kBorderWidth = 2;

    SheetGridView(bool editable, QWidget* parent);

    // Also makes cell (1, 1) current, as both sheets come up.
    void setModel(QAbstractItemModel* model) override;

protected:
    // Only a left press moves the current cell; a right press just opens the context menu.
    void mousePressEvent(QMouseEvent* event) override;

private:
    // Each cell carries the grid line after it; the last row and column need none, so that all
    // cells fit exactly into n * (size + line) - line pixels without a scroll bar.
    void FitLastSections();
};

}  // namespace emission::ui
