#include "ui/cell_text_tooltip.h"

#include <QHelpEvent>
#include <QStyle>
#include <QTableView>
#include <QTextLayout>
#include <QToolTip>
#include <algorithm>

#include "ui/uncaught_error.h"

namespace emission::ui {

namespace {

// The tooltip takes rich text whenever a text looks like markup; escaping keeps every text literal,
// and "pre-wrap" keeps its blanks and line breaks while a very long line may still wrap.
QString TooltipMarkup(const QString& text) {
    return QStringLiteral("<p style=\"white-space:pre-wrap\">") + text.toHtmlEscaped() + QStringLiteral("</p>");
}

}  // namespace

CellTextTooltip::CellTextTooltip(QTableView* grid, UncaughtErrorHandler& errors)
    : QObject(grid), grid_(grid), errors_(errors) {
    grid->viewport()->installEventFilter(this);
}

bool CellTextTooltip::textFits(const QString& text, const QRect& cell) const {
    // The item delegate's text margin and its line breaks (it shows a line feed as a line separator).
    const int margin = grid_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid_) + 1;
    QString shown = text;
    shown.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(shown, grid_->font());
    QTextOption option;
    option.setWrapMode(QTextOption::ManualWrap);
    layout.setTextOption(option);
    qreal width = 0;
    qreal height = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(cell.width() - 2 * margin);
        width = std::max(width, line.naturalTextWidth());
        height += line.height();
    }
    layout.endLayout();
    return margin + width <= cell.width() && height <= cell.height();
}

bool CellTextTooltip::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::ToolTip || watched != grid_->viewport())
        return QObject::eventFilter(watched, event);
    errors_.answer([&] { showTooltip(*static_cast<QHelpEvent*>(event)); });
    return true;
}

void CellTextTooltip::showTooltip(const QHelpEvent& help) {
    const QModelIndex index = grid_->indexAt(help.pos());
    const QString text = index.data(Qt::DisplayRole).toString();
    const QRect cell = grid_->visualRect(index);
    if (index.isValid() && !textFits(text, cell))
        QToolTip::showText(help.globalPos(), TooltipMarkup(text), grid_->viewport(), cell);
    else
        QToolTip::hideText();
}

}  // namespace emission::ui
