/*
 * Builds a report as a PDF in memory: each page is a string of drawing operators in millimetres,
 * and the drawing calls append to the last one. Text becomes glyph numbers of the first face that
 * has each character, and the same advances measure and place it. The colours, line width, dashes
 * and text mode last written are remembered per page, so that repeated settings can be left out.
 * Glyphs and shadings gather over all pages; finish() comes last, because it embeds just the
 * glyphs drawn until then and joins everything into one file.
 */
#include "report/pdf_canvas.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>

#include "report/pdf_file.h"
#include "report/pdf_font_embedding.h"

namespace emission::report {

namespace {

// A PDF unit is 1/72 inch, so a sheet 210 mm wide measures 595.28 units.
constexpr double kPointsPerMm = 72 / 25.4;
constexpr double kBoldStroke = 0.025;  // of the text's size: the outline that makes a face bold
// The control points of a quarter circle as four Bézier curves draw it, per unit of radius.
constexpr double kCircleHandle = 0.5522847498;

// The text size in millimetres, the unit of the page's coordinates: 12 points give 4.23 mm.
double Size(const TextStyle& style) { return style.points / kPointsPerMm; }

std::string Reference(int object) { return std::to_string(object) + " 0 R"; }

// Writes the objects of a face's glyphs as a composite font (the font, its descendant, the
// descriptor, the embedded subset, the code-to-glyph map and the ToUnicode map) and returns the
// composite font's object.
int WriteFont(PdfFile& file, const PdfFace& face, const std::map<unsigned, char32_t>& glyphs) {
    const std::shared_ptr<const EmbeddedFont> font = EmbedFont(face, glyphs);
    // All the numbers are taken before anything is written, because the dictionaries name objects
    // that follow them.
    const int composite = file.reserve(), descendant = file.reserve(), descriptor = file.reserve(),
              fontFile = file.reserve(), codeMap = file.reserve(), toUnicode = file.reserve();
    // text() writes a face's own glyph numbers as two-byte codes. Identity-H passes them on
    // unchanged as character identifiers, and the /CIDToGIDMap stream leads from there to the
    // glyphs of the embedded subset.
    file.object(composite, "<< /Type /Font /Subtype /Type0 /BaseFont /" + font->baseFont +
                               " /Encoding /Identity-H /DescendantFonts [" + Reference(descendant) + "] /ToUnicode " +
                               Reference(toUnicode) + " >>");
    file.object(descendant, "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /" + font->baseFont +
                                " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>"
                                " /FontDescriptor " + Reference(descriptor) + " /W " + font->widths +
                                " /CIDToGIDMap " + Reference(codeMap) + " >>");
    std::string text = "<< /Type /FontDescriptor /FontName /" + font->baseFont + " /Flags 4 /FontBBox [";
    for (const double value : face.boundingBox()) {
        // The face measures in ems, PDF in thousandths of an em: 0.95 becomes 950.
        AppendPdfNumber(text, value * 1000);
        text += ' ';
    }
    text += "] /ItalicAngle 0 /Ascent ";
    AppendPdfNumber(text, face.ascent() * 1000);
    text += " /Descent ";
    // descent() is a positive distance below the baseline, while PDF expects a negative height
    // there.
    AppendPdfNumber(text, -face.descent() * 1000);
    text += " /CapHeight ";
    AppendPdfNumber(text, face.capHeight() * 1000);
    text += " /StemV 80 /FontFile2 " + Reference(fontFile) + " >>";
    file.object(descriptor, text);
    // /Length1 is the length of the font program once inflated, not that of the compressed stream.
    file.stream(fontFile, "/Length1 " + std::to_string(font->fontFileLength) + " /Filter /FlateDecode", font->fontFile);
    file.stream(codeMap, "/Filter /FlateDecode", font->codeToGlyphMap);
    file.stream(toUnicode, "/Filter /FlateDecode", font->toUnicode);
    return composite;
}

// The document's title, its maker and the time it was made (with the time's offset from UTC).
std::string InformationDictionary(const QString& title, const QDateTime& created) {
    const int offset = created.offsetFromUtc();
    char zone[16];
    // The sign is written apart from the digits, hence the absolute values: an offset of -12600
    // seconds gives -03'30'.
    std::snprintf(zone, sizeof zone, "%c%02d'%02d'", offset < 0 ? '-' : '+', std::abs(offset) / 3600,
                  std::abs(offset) / 60 % 60);
    return "<< /Title " +
           PdfTextString(std::u16string_view(reinterpret_cast<const char16_t*>(title.utf16()),
                                             static_cast<std::size_t>(title.size()))) +
           " /Creator (emission-calculator) /Producer (emission-calculator) /CreationDate (D:" +
           created.toString(QStringLiteral("yyyyMMddHHmmss")).toStdString() + zone + ") >>";
}

}  // namespace

PdfCanvas::PdfCanvas(QSizeF paper, double margin) : paper_(paper), margin_(margin), faces_(PdfFaces()) {
    if (faces_.empty())
        throw std::runtime_error("the report's typeface (WenQuanYi Zen Hei or DejaVu Sans) is not installed");
    // Runs parallel to faces_: used_[n] gathers the glyphs drawn with faces_[n], the font that the
    // pages call /Fn.
    used_.resize(faces_.size());
    // Drawing calls write to pages_.back(), so a first page must exist before any of them.
    newPage();
}

QSizeF PdfCanvas::pageSize() const { return paper_ - QSizeF(2 * margin_, 2 * margin_); }

void PdfCanvas::newPage() {
    std::string& content = pages_.emplace_back();
    // Millimetres downward from the top left corner of the printable area; square caps and
    // bevelled corners, as Qt's pens draw.
    char start[128];
    // The negative vertical scale turns the y axis downward. With a sheet 297 mm high and a margin
    // of 10 mm, y = 0 lies 813.54 points above the sheet's bottom edge, and x = 0 lies 28.35
    // points from its left.
    std::snprintf(start, sizeof start, "%.7f 0 0 %.7f %.4f %.4f cm 2 J 2 j\n", kPointsPerMm, -kPointsPerMm,
                  margin_ * kPointsPerMm, (paper_.height() - margin_) * kPointsPerMm);
    content += start;
    // Each page starts from PDF's default graphics state, whatever the page before had set. The
    // emptied values make the first use write its operator; solid lines and text that is only
    // filled are the defaults themselves.
    fill_.reset();
    stroke_.reset();
    lineWidth_.reset();
    dashed_ = false;
    outlinedText_ = false;
}

std::vector<PdfCanvas::Glyph> PdfCanvas::glyphsOf(const QString& text) const {
    std::vector<Glyph> glyphs;
    glyphs.reserve(static_cast<std::size_t>(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t character = text[i].unicode();
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            character = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        } else if (text[i].isSurrogate()) {
            character = QChar::ReplacementCharacter;  // half of a pair stands for no character
        }
        if (character < 0x20)
            character = u' ';  // a tab or line break drawn as a space, as on a single line
        Glyph glyph{0, 0, character, 0};
        // The faces are tried in order for each character by itself, so one text may change face
        // midway; text() then splits it into runs.
        for (std::size_t face = 0; face < faces_.size(); ++face)
            if (const unsigned found = faces_[face]->glyph(character); found != 0) {
                glyph.face = face;
                glyph.glyph = found;
                break;
            }
        // A character no face has is the first face's empty box.
        glyph.advance = faces_[glyph.face]->advance(glyph.glyph);
        glyphs.push_back(glyph);
    }
    return glyphs;
}

// The plain sum of the advances, without kerning, just as text() adds them up for alignment. Bold
// changes nothing here, because its outline does not move the glyphs apart.
double PdfCanvas::textWidth(const TextStyle& style, const QString& text) {
    double ems = 0;
    for (const Glyph& glyph : glyphsOf(text))
        ems += glyph.advance;
    return ems * Size(style);
}

// The first face sets the height even for text drawn with another, and text() places its baseline
// by the same two values.
double PdfCanvas::lineHeight(const TextStyle& style) {
    return (faces_.front()->ascent() + faces_.front()->descent()) * Size(style);
}

// The space after the number keeps it apart from the operand or operator that follows.
void PdfCanvas::number(double value) {
    std::string& content = pages_.back();
    AppendPdfNumber(content, value);
    content.push_back(' ');
}

// Writes the colour only when it differs from the one in force, so every change of colour on a
// page has to pass through here. The alpha is left out: colours that differ only in it count as
// equal.
void PdfCanvas::colour(const QColor& colour, bool stroking) {
    std::optional<QRgb>& current = stroking ? stroke_ : fill_;
    const QRgb rgb = colour.rgb();
    if (current == rgb)
        return;
    current = rgb;
    number(qRed(rgb) / 255.0);
    number(qGreen(rgb) / 255.0);
    number(qBlue(rgb) / 255.0);
    pages_.back() += stroking ? "RG\n" : "rg\n";
}

void PdfCanvas::lineStyle(double width, bool dashed) {
    std::string& content = pages_.back();
    if (lineWidth_ != width) {
        lineWidth_ = width;
        number(width);
        content += "w\n";
    }
    // The dash lengths depend on the width, so a dashed line writes its pattern each time, and a
    // solid one only after a dashed one. A width of 0.5 gives 2 on and 1 off; the square caps
    // lengthen each dash by half a width at both ends.
    if (dashed_ != dashed || dashed) {
        dashed_ = dashed;
        if (dashed) {
            content += '[';
            number(4 * width);
            number(2 * width);
            content += "] 0 d\n";
        } else {
            content += "[] 0 d\n";
        }
    }
}

void PdfCanvas::text(const QRectF& box, int flags, const QString& text, const TextStyle& style,
                     const QColor& textColour) {
    const std::vector<Glyph> glyphs = glyphsOf(text);
    if (glyphs.empty())
        return;
    const double size = Size(style);
    double width = 0;
    for (const Glyph& glyph : glyphs)
        width += glyph.advance * size;
    // Right alignment wins over centring, and without either flag the text starts at the left
    // edge. The text stays on one line, neither wrapped nor clipped to the box.
    const double x = flags & Qt::AlignRight     ? box.right() - width
                     : flags & Qt::AlignHCenter ? box.center().x() - width / 2
                                                : box.left();
    const double ascent = faces_.front()->ascent() * size, descent = faces_.front()->descent() * size;
    // The line from ascent to descent is what gets centred: in a box from 0 to 10 with ascent 4
    // and descent 1, the baseline is at 2.5 + 4 = 6.5.
    const double baseline = flags & Qt::AlignVCenter ? box.top() + (box.height() - ascent - descent) / 2 + ascent
                            : flags & Qt::AlignBottom ? box.bottom() - descent
                                                      : box.top() + ascent;

    colour(textColour, false);
    // The reference stays valid throughout, since only newPage() adds to pages_; number() and
    // lineStyle() append to this same string.
    std::string& content = pages_.back();
    // Bold: the glyphs filled and outlined in their colour, which widens their strokes.
    if (style.bold) {
        colour(textColour, true);
        // Asking for a solid line also ends a dash pattern left by an earlier line, which would
        // otherwise break up the outline.
        lineStyle(size * kBoldStroke, false);
    }
    // The mode outlasts the text object, so it is written only when bold starts or ends; 2 fills
    // and strokes, 0 only fills.
    if (outlinedText_ != style.bold) {
        outlinedText_ = style.bold;
        content += style.bold ? "2 Tr\n" : "0 Tr\n";
    }
    // The page's matrix points y downward, which would draw the letters upside down; the -1 sets
    // them upright.
    content += "BT\n1 0 0 -1 ";
    number(x);
    number(baseline);
    content += "Tm\n";
    // Each pass writes one run of glyphs of the same face, and the inner loop takes at least one,
    // so the outer needs no step. Tj leaves the position behind its last glyph, where the next run
    // goes on.
    for (std::size_t i = 0; i < glyphs.size();) {
        const std::size_t face = glyphs[i].face;
        content += "/F";
        content += std::to_string(face);
        content += ' ';
        number(size);
        content += "Tf <";
        for (; i < glyphs.size() && glyphs[i].face == face; ++i) {
            const unsigned code = glyphs[i].glyph;
            // Four hex digits make one two-byte code: glyph 65 becomes 0041.
            AppendHex(content, code, 4);
            // Several characters can share a glyph, but the map back to text keeps one for each.
            // Taking the lowest code point makes the result independent of the order of drawing.
            auto [place, added] = used_[face].try_emplace(code, glyphs[i].character);
            if (!added && glyphs[i].character < place->second)
                place->second = glyphs[i].character;
        }
        content += "> Tj\n";
    }
    content += "ET\n";
}

void PdfCanvas::line(QPointF from, QPointF to, const QColor& lineColour, double width, bool dashed) {
    // Colour and line style go ahead of the path, because PDF allows no such operators between its
    // first point and its painting.
    colour(lineColour, true);
    lineStyle(width, dashed);
    number(from.x());
    number(from.y());
    pages_.back() += "m ";
    number(to.x());
    number(to.y());
    pages_.back() += "l S\n";
}

void PdfCanvas::box(const QRectF& area, const QColor& fill, const QColor& border, double borderWidth) {
    // An alpha of 0 stands for no fill or no border, and the settings of a part that is not
    // painted stay untouched.
    const bool filled = fill.alpha() != 0, outlined = border.alpha() != 0;
    if (!filled && !outlined)
        return;
    if (filled)
        colour(fill, false);
    if (outlined) {
        colour(border, true);
        lineStyle(borderWidth, false);
    }
    number(area.x());
    number(area.y());
    number(area.width());
    number(area.height());
    pages_.back() += filled && outlined ? "re B\n" : filled ? "re f\n" : "re S\n";
}

void PdfCanvas::circle(QPointF centre, double radius, const QColor& fill, const QColor& border, double borderWidth) {
    colour(fill, false);
    colour(border, true);
    lineStyle(borderWidth, false);
    const double x = centre.x(), y = centre.y(), r = radius, h = radius * kCircleHandle;
    std::string& content = pages_.back();
    number(x + r);
    number(y);
    content += "m\n";
    // Four quarters: down, left, up and back right, each from its start to its end with two
    // handles.
    const double quarters[4][6] = {{x + r, y + h, x + h, y + r, x, y + r},
                                   {x - h, y + r, x - r, y + h, x - r, y},
                                   {x - r, y - h, x - h, y - r, x, y - r},
                                   {x + h, y - r, x + r, y - h, x + r, y}};
    // Each curve starts where the one before ended, so six numbers suffice, and the fourth ends at
    // the starting point.
    for (const auto& quarter : quarters) {
        for (const double value : quarter)
            number(value);
        content += "c\n";
    }
    content += "B\n";
}

void PdfCanvas::verticalGradient(const QRectF& area, const std::vector<QColor>& bottomToTop) {
    if (bottomToTop.empty())
        return;
    // An axial shading from the bottom edge to the top, its colour a function stitched together
    // from straight runs between the stops.
    std::string shading = "<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [";
    // The shading is painted under the page's matrix, so its ends are in the same millimetres as
    // the rectangle.
    for (const double value : {area.x(), area.bottom(), area.x(), area.top()}) {
        AppendPdfNumber(shading, value);
        shading += ' ';
    }
    const auto rgb = [](std::string& out, const QColor& c) {
        out += '[';
        for (const int component : {c.red(), c.green(), c.blue()}) {
            AppendPdfNumber(out, component / 255.0);
            out += ' ';
        }
        out += ']';
    };
    // Three colours make two runs that meet at 0.5. A single colour still makes one run, with that
    // colour at both ends.
    const std::size_t runs = std::max<std::size_t>(bottomToTop.size() - 1, 1);
    std::string functions, bounds, encode;
    for (std::size_t i = 0; i < runs; ++i) {
        functions += "<< /FunctionType 2 /Domain [0 1] /N 1 /C0 ";
        rgb(functions, bottomToTop[i]);
        functions += " /C1 ";
        rgb(functions, bottomToTop[std::min(i + 1, bottomToTop.size() - 1)]);
        functions += " >> ";
        // The stitching function takes only the inner limits, one fewer than the runs; its outer
        // ones come from /Domain.
        if (i > 0) {
            AppendPdfNumber(bounds, static_cast<double>(i) / static_cast<double>(runs));
            bounds += ' ';
        }
        encode += "0 1 ";
    }
    shading += "] /Function << /FunctionType 3 /Domain [0 1] /Functions [" + functions + "] /Bounds [" + bounds +
               "] /Encode [" + encode + "] >> /Extend [false false] >>";
    std::string& content = pages_.back();
    // q and Q enclose the clip to the rectangle, which would otherwise cut off everything drawn
    // later on the page.
    content += "q ";
    number(area.x());
    number(area.y());
    number(area.width());
    number(area.height());
    // The name uses the index that the shading gets in the push below, and finish() numbers its
    // resources the same way.
    content += "re W n /Sh" + std::to_string(shadings_.size()) + " sh Q\n";
    shadings_.push_back(std::move(shading));
}

std::string PdfCanvas::finish(const QString& title, const QDateTime& created) {
    PdfFile file;
    const int catalog = file.reserve(), pageTree = file.reserve(), resources = file.reserve();

    std::string fontEntries, shadingEntries;
    // Fonts can be written only now, when the glyphs of all pages are known. A face that drew
    // nothing is left out.
    for (std::size_t face = 0; face < faces_.size(); ++face)
        if (!used_[face].empty())
            fontEntries += "/F" + std::to_string(face) + ' ' + Reference(WriteFont(file, *faces_[face], used_[face])) + ' ';
    for (std::size_t i = 0; i < shadings_.size(); ++i) {
        const int shading = file.reserve();
        file.object(shading, shadings_[i]);
        shadingEntries += "/Sh" + std::to_string(i) + ' ' + Reference(shading) + ' ';
    }
    // One resource dictionary serves all pages, so a face or shading has the same name on each.
    file.object(resources, "<< /Font << " + fontEntries + ">> /Shading << " + shadingEntries + ">> >>");

    std::string mediaBox = "[0 0 ";
    // The sheet's size is in points, since the matrix in the page's content does not reach the
    // page dictionary.
    AppendPdfNumber(mediaBox, paper_.width() * kPointsPerMm);
    mediaBox += ' ';
    AppendPdfNumber(mediaBox, paper_.height() * kPointsPerMm);
    mediaBox += ']';
    std::string kids;
    for (const std::string& content : pages_) {
        const int page = file.reserve(), stream = file.reserve();
        file.object(page, "<< /Type /Page /Parent " + Reference(pageTree) + " /MediaBox " + mediaBox + " /Resources " +
                              Reference(resources) + " /Contents " + Reference(stream) + " >>");
        file.stream(stream, "/Filter /FlateDecode", Deflate(content));
        kids += Reference(page) + ' ';
    }
    // Written after the pages because /Kids lists their numbers; the pages could already name it
    // by its reserved number.
    file.object(pageTree, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages_.size()) + " >>");
    file.object(catalog, "<< /Type /Catalog /Pages " + Reference(pageTree) + " >>");
    const int information = file.reserve();
    file.object(information, InformationDictionary(title, created));
    return file.finish(catalog, information);
}

}  // namespace emission::report
