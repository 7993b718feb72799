#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <optional>
#include <vector>

#include "report/report_canvas.h"

class QPagedPaintDevice;

namespace emission::report {

// The report drawn with a QPainter onto a paged device whose page is already set up (a printer);
// Qt measures and draws the texts with the report's families (report_face.h). Needs a
// QGuiApplication for the fonts.
class PainterCanvas : public Canvas {
public:
    explicit PainterCanvas(QPagedPaintDevice& device);

    // The report's font of a style, for Qt's text functions.
    static QFont font(const TextStyle& style);

    QSizeF pageSize() const override;
    void newPage() override;
    double textWidth(const TextStyle& style, const QString& text) override;
    double lineHeight(const TextStyle& style) override;
    void text(const QRectF& box, int flags, const QString& text, const TextStyle& style, const QColor& colour) override;
    using Canvas::line;
    void line(QPointF from, QPointF to, const QColor& colour, double width, bool dashed) override;
    void box(const QRectF& box, const QColor& fill, const QColor& border, double borderWidth) override;
    void circle(QPointF centre, double radius, const QColor& fill, const QColor& border, double borderWidth) override;
    void verticalGradient(const QRectF& box, const std::vector<QColor>& bottomToTop) override;

private:
    double px(double mm) const { return mm * pixelsPerMm_; }
    QPointF point(QPointF mm) const { return mm * pixelsPerMm_; }
    QRectF rect(const QRectF& mm) const { return {point(mm.topLeft()), mm.size() * pixelsPerMm_}; }
    // The style's font and its metrics on the device, made once: Qt looks a font's engines up
    // for each new font or metrics object.
    struct StyleFont {
        TextStyle style;
        QFont font;
        QFontMetricsF metrics;
    };
    const StyleFont& styleFont(const TextStyle& style);

    QPagedPaintDevice& device_;
    QPainter painter_;
    double pixelsPerMm_;
    std::vector<StyleFont> fonts_;
    // The style the painter's font was last set to: setting it again would make Qt look the
    // font's engines up again.
    std::optional<TextStyle> painterStyle_;
};

}  // namespace emission::report
