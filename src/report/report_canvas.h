#pragma once

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QRectF>
#include <QString>

namespace emission::report {

// The painter of a report with its sizes in millimetres: every layout figure of the report is
// given in millimetres and turned into the device's pixels here, so that the same layout draws
// alike on a PDF writer, a printer and an image.
class Canvas {
public:
    Canvas(QPainter& painter, double pixelsPerMm) : painter_(painter), pixelsPerMm_(pixelsPerMm) {}

    QPainter& painter() { return painter_; }
    QPaintDevice* device() const { return painter_.device(); }
    double px(double mm) const { return mm * pixelsPerMm_; }
    QRectF rect(const QRectF& mm) const { return {px(mm.x()), px(mm.y()), px(mm.width()), px(mm.height())}; }
    QPointF point(double xMm, double yMm) const { return {px(xMm), px(yMm)}; }

    // The report's typeface (WenQuanYi Zen Hei, report_face.h) at a size in points.
    static QFont font(double points, bool bold = false);
    // The width of a text in millimetres.
    double textWidth(const QFont& font, const QString& text) const;

    void text(const QRectF& mm, int flags, const QString& text, const QFont& font, const QColor& colour = Qt::black);
    void line(double x1, double y1, double x2, double y2, const QColor& colour, double widthMm,
              Qt::PenStyle style = Qt::SolidLine);
    void box(const QRectF& mm, const QColor& fill, const QColor& border = Qt::transparent, double borderMm = 0.2);

private:
    QPainter& painter_;
    double pixelsPerMm_;
};

}  // namespace emission::report
