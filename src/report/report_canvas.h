#pragma once

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <vector>

namespace emission::report {

// The report's typeface (WenQuanYi Zen Hei, report_face.h) at a size in points, regular or bold.
struct TextStyle {
    double points;
    bool bold = false;
    friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

// What the report is drawn on, with every size in millimetres from the top left corner of the
// page's printable area: a printer or any other paint device (painter_canvas.h), or the report's
// own PDF writer (pdf_canvas.h). The layout code never knows which.
class Canvas {
public:
    virtual ~Canvas() = default;

    virtual QSizeF pageSize() const = 0;  // the printable area
    virtual void newPage() = 0;

    // The width of a text, and the height of a line (ascent and descent).
    virtual double textWidth(const TextStyle& style, const QString& text) = 0;
    virtual double lineHeight(const TextStyle& style) = 0;
    // The text where it fits the width; otherwise its beginning and end around "…", as much of
    // both as fits.
    QString elided(const TextStyle& style, const QString& text, double width);
    // The style made smaller where the text would be wider than `width`, so that a number that
    // must stand whole fits its place; no smaller than half its size.
    TextStyle fitted(const TextStyle& style, const QString& text, double width);

    // A line of text in a box, placed by `flags` (Qt::AlignLeft, AlignRight or AlignHCenter, and
    // AlignVCenter); it may stand out of the box.
    virtual void text(const QRectF& box, int flags, const QString& text, const TextStyle& style,
                      const QColor& colour = Qt::black) = 0;
    // A line with square caps; dashed lines repeat a dash of four widths and a gap of two.
    virtual void line(QPointF from, QPointF to, const QColor& colour, double width, bool dashed = false) = 0;
    // A rectangle filled, or outlined, or both (a transparent colour leaves that part out).
    virtual void box(const QRectF& box, const QColor& fill, const QColor& border = Qt::transparent,
                     double borderWidth = 0.2) = 0;
    virtual void circle(QPointF centre, double radius, const QColor& fill, const QColor& border,
                        double borderWidth) = 0;
    // A rectangle filled with colours that run from the bottom edge to the top, the stops evenly
    // spaced.
    virtual void verticalGradient(const QRectF& box, const std::vector<QColor>& bottomToTop) = 0;

    void line(double x1, double y1, double x2, double y2, const QColor& colour, double width, bool dashed = false) {
        line(QPointF(x1, y1), QPointF(x2, y2), colour, width, dashed);
    }
};

}  // namespace emission::report
