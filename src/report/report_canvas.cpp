#include "report/report_canvas.h"

#include <QFontMetricsF>
#include <QPen>

#include "report/report_face.h"

namespace emission::report {

QFont Canvas::font(double points, bool bold) {
    QFont font(ReportFamilies());
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

double Canvas::textWidth(const QFont& font, const QString& text) const {
    return QFontMetricsF(font, device()).horizontalAdvance(text) / pixelsPerMm_;
}

void Canvas::text(const QRectF& mm, int flags, const QString& text, const QFont& font, const QColor& colour) {
    painter_.setFont(font);
    painter_.setPen(colour);
    painter_.drawText(rect(mm), flags, text);
}

void Canvas::line(double x1, double y1, double x2, double y2, const QColor& colour, double widthMm,
                  Qt::PenStyle style) {
    QPen pen(colour, px(widthMm));
    pen.setStyle(style);
    painter_.setPen(pen);
    painter_.drawLine(point(x1, y1), point(x2, y2));
}

void Canvas::box(const QRectF& mm, const QColor& fill, const QColor& border, double borderMm) {
    painter_.setPen(border.alpha() == 0 ? QPen(Qt::NoPen) : QPen(border, px(borderMm)));
    painter_.setBrush(fill.alpha() == 0 ? QBrush(Qt::NoBrush) : QBrush(fill));
    painter_.drawRect(rect(mm));
    painter_.setBrush(Qt::NoBrush);
}

}  // namespace emission::report
