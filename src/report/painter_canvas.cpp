/*
 * Draws report pages through one QPainter that stays open on the device for the canvas's whole
 * life. Callers give millimetres; the drawing methods turn them into device pixels, and the
 * measuring methods turn Qt's pixel results back. Fonts and metrics are made at a style's first
 * use and kept, and measuring and drawing share them, so a measured width fits the text as drawn.
 */
#include "report/painter_canvas.h"

#include <QLinearGradient>
#include <QPagedPaintDevice>
#include <QPen>
#include <algorithm>

#include "report/report_face.h"

namespace emission::report {

// An inch is 25.4 mm, so a device of 254 dots per inch gives 10 pixels per millimetre. The
// horizontal resolution serves both axes.
PainterCanvas::PainterCanvas(QPagedPaintDevice& device)
    : device_(device), painter_(&device), pixelsPerMm_(device.logicalDpiX() / 25.4) {}

QFont PainterCanvas::font(const TextStyle& style) {
    QFont font(ReportFamilies());
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(style.points);
    font.setBold(style.bold);
    return font;
}

// The reference holds only until the next new style, since growing fonts_ may move its elements;
// callers use it within one expression.
const PainterCanvas::StyleFont& PainterCanvas::styleFont(const TextStyle& style) {
    const auto found = std::find_if(fonts_.begin(), fonts_.end(), [&](const StyleFont& kept) { return kept.style == style; });
    if (found != fonts_.end())
        return *found;
    const QFont made = font(style);
    return fonts_.emplace_back(StyleFont{style, made, QFontMetricsF(made, &device_)});
}

QSizeF PainterCanvas::pageSize() const { return QSizeF(device_.width(), device_.height()) / pixelsPerMm_; }

void PainterCanvas::newPage() { device_.newPage(); }

double PainterCanvas::textWidth(const TextStyle& style, const QString& text) {
    return styleFont(style).metrics.horizontalAdvance(text) / pixelsPerMm_;
}

double PainterCanvas::lineHeight(const TextStyle& style) {
    return styleFont(style).metrics.height() / pixelsPerMm_;
}

void PainterCanvas::text(const QRectF& box, int flags, const QString& text, const TextStyle& style,
                         const QColor& colour) {
    // An empty painterStyle_ differs from every style, so the first text sets the font.
    if (painterStyle_ != style) {
        painter_.setFont(styleFont(style).font);
        painterStyle_ = style;
    }
    painter_.setPen(colour);
    painter_.drawText(rect(box), flags, text);
}

void PainterCanvas::line(QPointF from, QPointF to, const QColor& colour, double width, bool dashed) {
    QPen pen(colour, px(width));
    pen.setStyle(dashed ? Qt::DashLine : Qt::SolidLine);
    painter_.setPen(pen);
    painter_.drawLine(point(from), point(to));
}

void PainterCanvas::box(const QRectF& box, const QColor& fill, const QColor& border, double borderWidth) {
    painter_.setPen(border.alpha() == 0 ? QPen(Qt::NoPen) : QPen(border, px(borderWidth)));
    painter_.setBrush(fill.alpha() == 0 ? QBrush(Qt::NoBrush) : QBrush(fill));
    painter_.drawRect(rect(box));
    painter_.setBrush(Qt::NoBrush);
}

void PainterCanvas::circle(QPointF centre, double radius, const QColor& fill, const QColor& border,
                           double borderWidth) {
    painter_.setPen(QPen(border, px(borderWidth)));
    painter_.setBrush(fill);
    painter_.drawEllipse(point(centre), px(radius), px(radius));
    painter_.setBrush(Qt::NoBrush);
}

void PainterCanvas::verticalGradient(const QRectF& box, const std::vector<QColor>& bottomToTop) {
    const QRectF area = rect(box);
    QLinearGradient gradient(area.bottomLeft(), area.topLeft());
    // The stops are spread evenly: three colours land at 0, 0.5 and 1. A single colour sits at 0,
    // which avoids dividing zero by zero.
    for (std::size_t i = 0; i < bottomToTop.size(); ++i)
        gradient.setColorAt(bottomToTop.size() == 1 ? 0.0 : static_cast<double>(i) / static_cast<double>(bottomToTop.size() - 1),
                            bottomToTop[i]);
    painter_.fillRect(area, gradient);
}

}  // namespace emission::report
