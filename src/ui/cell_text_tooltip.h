#pragma once

#include <QObject>
#include <QString>

class QHelpEvent;
class QRect;
class QTableView;

namespace emission::ui {

class UncaughtErrorHandler;

// Shows the whole text of a grid cell, headings included, in a tooltip when the pointer rests on
// a cell that cannot show all of it; the grid's own sizes and drawing stay as they are. The text is
// what the grid's model gives to display.
class CellTextTooltip : public QObject {
    Q_OBJECT
public:
    // Watches the grid's viewport; the grid owns the tooltip.
    // Showing the tooltip answers through the default error handler: none shows when that fails.
    CellTextTooltip(QTableView* grid, UncaughtErrorHandler& errors);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Whether the grid's cell rectangle shows the whole text as the grid's item delegate draws it:
    // one line per line break, starting after the style's text margin, cut at the cell's edges.
    bool textFits(const QString& text, const QRect& cell) const;
    void showTooltip(const QHelpEvent& help);

    QTableView* grid_;
    UncaughtErrorHandler& errors_;
};

}  // namespace emission::ui
