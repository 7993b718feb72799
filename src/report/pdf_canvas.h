#pragma once

#include <QDateTime>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "report/pdf_face.h"
#include "report/report_canvas.h"

namespace emission::report {

// The report written as a PDF document of its own making: texts as strings of glyphs of the
// report's faces (pdf_face.h), each face embedded as a subset of the glyphs used, with widths and
// the characters behind the glyphs so that viewers copy and search the text; lines, boxes and
// circles as paths; gradients as shadings. Needs no QGuiApplication, and threads may each write
// their own document at the same time.
class PdfCanvas : public Canvas {
public:
    // Pages of `paper` (millimetres, portrait) with the same margin on every side.
    PdfCanvas(QSizeF paper, double margin);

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

    // The document of the pages drawn, with its title and the time it was made.
    std::string finish(const QString& title, const QDateTime& created);

private:
    // A character of a text as drawn: the face that has it (by its place in PdfFaces()), its
    // glyph and its advance in ems.
    struct Glyph {
        std::size_t face;
        unsigned glyph;
        char32_t character;
        double advance;
    };
    std::vector<Glyph> glyphsOf(const QString& text) const;
    void number(double value);
    void colour(const QColor& colour, bool stroking);
    void lineStyle(double width, bool dashed);

    QSizeF paper_;
    double margin_;
    const std::vector<std::unique_ptr<PdfFace>>& faces_;
    std::vector<std::string> pages_;  // the pages' contents, the last in work
    std::vector<std::map<unsigned, char32_t>> used_;  // by face: the glyphs used, each with its character
    std::vector<std::string> shadings_;

    // The graphics state of the page in work, so that only changes are written.
    std::optional<QRgb> fill_, stroke_;
    std::optional<double> lineWidth_;
    bool dashed_ = false;
    bool outlinedText_ = false;
};

}  // namespace emission::report
