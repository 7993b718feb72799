#include "ui/sheet_grid_view.h"

#include <QHeaderView>
#include <QMouseEvent>

#include "ui/live_cell_delegate.h"

namespace emission::ui {

SheetGridView::SheetGridView(bool editable, QWidget* parent) : QTableView(parent) {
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
    setCornerButtonEnabled(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    if (editable) {
        setItemDelegate(new LiveCellDelegate(this));
        setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::AnyKeyPressed |
                        QAbstractItemView::EditKeyPressed | QAbstractItemView::DoubleClicked);
    } else {
        setEditTriggers(QAbstractItemView::NoEditTriggers);
    }
}

void SheetGridView::setModel(QAbstractItemModel* model) {
    QTableView::setModel(model);
    connect(model, &QAbstractItemModel::columnsInserted, this, &SheetGridView::FitLastSections);
    connect(model, &QAbstractItemModel::columnsRemoved, this, &SheetGridView::FitLastSections);
    connect(model, &QAbstractItemModel::modelReset, this, &SheetGridView::FitLastSections);
    FitLastSections();
    setCurrentIndex(model->index(1, 1));
}

void SheetGridView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    QTableView::mousePressEvent(event);
}

void SheetGridView::FitLastSections() {
    const auto fit = [](QHeaderView* header, int cellSize) {
        const int count = header->count();
        for (int section = 0; section < count; ++section)
            header->resizeSection(section, section + 1 < count ? cellSize + kGridLineWidth : cellSize);
    };
    fit(horizontalHeader(), kDefaultColWidth);
    fit(verticalHeader(), kDefaultRowHeight);
}

}  // namespace emission::ui
