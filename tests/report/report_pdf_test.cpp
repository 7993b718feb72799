#include "report/report_document.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTimeZone>
#include <QProcess>
#include <QRawFont>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "evaluated_book.h"
#include "pdf_tools.h"
#include "qt_text/gbk_text.h"
#include "report/painter_canvas.h"
#include "split_mix.h"

namespace emission::report {
namespace {

using testing::EvaluatedBook;
using testing::PdfPageCount;
using testing::PdfText;

constexpr double kMarginMm = 12.0;
constexpr int kDpi = 100;

ReportHeader Header() {
    ReportHeader header;
    header.fields = {QStringLiteral("YC6L-280"), QStringLiteral("E2026-0417"), QStringLiteral("2026-12-01"),
                     QStringLiteral("王工"), QStringLiteral("排放试验室"), QStringLiteral("复测，进气温度偏高")};
    header.dataFile = QStringLiteral("engine_run_17.txt");
    header.created = QDateTime::fromSecsSinceEpoch(1796083200, QTimeZone::utc());
    return header;
}

// Pixels of a page rendered at kDpi that have colour (the chart's bars and circles), as opposed
// to white paper, black text and grey lines.
bool Coloured(QRgb pixel) {
    const int high = std::max({qRed(pixel), qGreen(pixel), qBlue(pixel)});
    const int low = std::min({qRed(pixel), qGreen(pixel), qBlue(pixel)});
    return high - low > 60;
}

QRect PixelsOf(const QRectF& mm) {
    const auto px = [](double v) { return static_cast<int>((v + kMarginMm) * kDpi / 25.4); };
    return QRect(QPoint(px(mm.left()), px(mm.top())), QPoint(px(mm.right()), px(mm.bottom())));
}

// Separate patches of colour inside the area: the circles of the mode map.
int ColouredPatches(const QImage& page, const QRect& area) {
    std::vector<char> seen(static_cast<std::size_t>(area.width() * area.height()), 0);
    int patches = 0;
    for (int y = area.top(); y < area.top() + area.height(); ++y)
        for (int x = area.left(); x < area.left() + area.width(); ++x) {
            const auto index = [&](int px, int py) {
                return static_cast<std::size_t>((py - area.top()) * area.width() + (px - area.left()));
            };
            if (seen[index(x, y)] || !Coloured(page.pixel(x, y)))
                continue;
            int size = 0;
            std::vector<QPoint> stack{{x, y}};
            seen[index(x, y)] = 1;
            while (!stack.empty()) {
                const QPoint p = stack.back();
                stack.pop_back();
                ++size;
                for (const QPoint step : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
                    const QPoint n = p + step;
                    if (area.contains(n) && !seen[index(n.x(), n.y())] && Coloured(page.pixel(n))) {
                        seen[index(n.x(), n.y())] = 1;
                        stack.push_back(n);
                    }
                }
            }
            patches += size >= 4;
        }
    return patches;
}

struct ReportCase {
    int modes;
    const char* fixture;
    int pages;
};

class ReportPdfTest : public ::testing::TestWithParam<ReportCase> {};

TEST_P(ReportPdfTest, ReadsBackWithEveryNumberVerdictAndFieldAndDrawsBothCharts) {
    const auto [modes, fixture, pages] = GetParam();
    const ReportContent content = CollectReportContent(EvaluatedBook(modes, fixture));
    const ReportHeader header = Header();
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("report.pdf"));
    const RenderedReport report = RenderReportPdf(content, header);
    {
        QFile file(pdf);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromStdString(report.pdf));
    }
    EXPECT_LE(QFileInfo(pdf).size(), 100 * 1024);

    EXPECT_EQ(PdfPageCount(pdf), pages);
    const QString info = testing::ToolOutput(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_TRUE(info.contains(QStringLiteral("(A4)"))) << info.toStdString();

    const QString text = PdfText(pdf);
    const QStringList words = text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    const QSet<QString> tokens(words.begin(), words.end());
    for (const auto* rows : {&content.measuredRows, &content.resultRows})
        for (const TableRow& row : *rows) {
            EXPECT_TRUE(tokens.contains(DecodeGbk(row.label))) << row.label;
            for (const std::string& cell : row.cells)
                EXPECT_TRUE(tokens.contains(DecodeGbk(cell))) << row.label << ": " << cell;
        }
    for (const LimitResult& result : content.limits) {
        EXPECT_TRUE(tokens.contains(DecodeGbk(result.valueText))) << result.valueText;
        ASSERT_TRUE(result.exceeds.has_value());
    }
    for (const QString& expected :
         {QStringLiteral("压燃式发动机排放试验报告"), QStringLiteral("试验数据"), QStringLiteral("计算结果"),
          QStringLiteral("加权比排放与欧II限值"), QStringLiteral("℃"), QStringLiteral("≤ 4.0"), QStringLiteral("≤ 1.1"),
          QStringLiteral("≤ 7.0"), QStringLiteral("≤ 0.15"), QStringLiteral("合格"), QStringLiteral("%1 工况").arg(modes),
          QStringLiteral("2026-12-01 00:00:00 UTC"), QStringLiteral("engine_run_17.txt"), QStringLiteral("0.12 g/kW.h")})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString();
    for (const QString& field : header.fields)
        EXPECT_TRUE(text.contains(field)) << field.toStdString();

    // The charts' page, rendered as a viewer shows it.
    testing::ToolOutput(QStringLiteral("pdftoppm"),
                        {QStringLiteral("-r"), QString::number(kDpi), QStringLiteral("-png"), QStringLiteral("-singlefile"),
                         QStringLiteral("-f"), QString::number(1), QStringLiteral("-l"), QString::number(1), pdf,
                         folder.filePath(QStringLiteral("page"))});
    const QImage page(folder.filePath(QStringLiteral("page.png")));
    ASSERT_FALSE(page.isNull());
    const ReportLayout& layout = report.layout;
    EXPECT_EQ(layout.pageCount, pages);
    EXPECT_EQ(layout.chartPage, 0);
    const QRect bars = PixelsOf(layout.contributionChart);
    int colouredInBars = 0;
    for (int y = bars.top(); y <= bars.bottom(); ++y)
        for (int x = bars.left(); x <= bars.right(); ++x)
            colouredInBars += Coloured(page.pixel(x, y));
    EXPECT_GT(colouredInBars, 500);
    EXPECT_EQ(ColouredPatches(page, PixelsOf(layout.modeMapPlot)), modes);
}

// The report's own texts, ASCII fields and numbers all come from the report's copy of its face
// (report_face.h), which maps few characters: the document embeds that one face. A character
// beyond it (the Chinese fields of the test above) brings in the whole face beside it; its text
// reads back all the same.
TEST_P(ReportPdfTest, EmbedsOneSmallFaceWhereTheFieldsAreAscii) {
    const auto [modes, fixture, pages] = GetParam();
    const QRawFont face = QRawFont::fromFont(PainterCanvas::font(TextStyle{8}));
    EXPECT_TRUE(face.supportsCharacter(u'工'));
    EXPECT_FALSE(face.supportsCharacter(u'王'));
    ReportHeader header = Header();
    header.fields = {QStringLiteral("YC6L-280"), QStringLiteral("E2026-0417"), QStringLiteral("2026-12-01"),
                     QStringLiteral("Wang"), QStringLiteral("Lab 3"), QStringLiteral("retest (intake air warm)")};
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("report.pdf"));
    {
        QFile file(pdf);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromStdString(RenderReportPdf(CollectReportContent(EvaluatedBook(modes, fixture)), header).pdf));
    }
    const QStringList fontLines = testing::ToolOutput(QStringLiteral("pdffonts"), {pdf}).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_GE(fontLines.size(), 2);
    EXPECT_EQ(fontLines.size() - 2, 1) << fontLines.join(u'\n').toStdString();
    EXPECT_TRUE(PdfText(pdf).contains(QStringLiteral("retest (intake air warm)")));
}

// Fields as an engineer may type or paste them: characters that only the whole face or only DejaVu
// Sans has (beyond the Basic Multilingual Plane too), one that no face has, half a surrogate pair,
// a tab, and a remark too long for its line, which is shortened in the middle.
TEST(ReportPdfFields, ReadBackFromEveryFaceAndLongOnesShortenedInTheMiddle) {
    ReportHeader header = Header();
    const auto set = [&](ReportField field, const QString& value) { header.fields[static_cast<std::size_t>(field)] = value; };
    set(ReportField::EngineModel, QStringLiteral("王牌 YC6"));                          // the whole face only
    set(ReportField::EngineNumber, QStringLiteral("Nr. \U0001F600-7"));               // DejaVu Sans only
    set(ReportField::Operator, QStringLiteral("A\u0378B") + QChar(0xD800) + QStringLiteral("C"));  // no face; half a pair
    set(ReportField::Laboratory, QStringLiteral("Prüfstand\t3"));
    set(ReportField::Remark, QStringLiteral("BEGIN-") + QString(300, u'x') + QStringLiteral("-END"));
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("report.pdf"));
    {
        QFile file(pdf);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromStdString(RenderReportPdf(CollectReportContent(EvaluatedBook(5, "import_5.txt")), header).pdf));
    }
    const QString text = PdfText(pdf);
    for (const QString& expected :
         {QStringLiteral("王牌 YC6"), QStringLiteral("Nr. \U0001F600-7"), QStringLiteral("Prüfstand 3"),
          QStringLiteral("BEGIN-xxx"), QStringLiteral("xxx-END")})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
    // What no face has is an empty box that copies as nothing (the reader may read a gap); half a
    // pair is the replacement character.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("A ?B\uFFFDC")))) << text.toStdString();
    // The remark: its beginning and end around "…", within the page.
    const QRegularExpressionMatch remark =
        QRegularExpression(QStringLiteral("BEGIN-(x+)…(x+)-END")).match(text);
    ASSERT_TRUE(remark.hasMatch()) << text.toStdString();
    EXPECT_LT(remark.captured(1).size() + remark.captured(2).size(), 100);
    EXPECT_LE(std::abs(remark.captured(1).size() - remark.captured(2).size()), 1);
    const QStringList fonts = testing::ToolOutput(QStringLiteral("pdffonts"), {pdf}).split(u'\n', Qt::SkipEmptyParts);
    EXPECT_EQ(fonts.size() - 2, 3) << fonts.join(u'\n').toStdString();  // the copy, the whole face, DejaVu Sans
}

// A result value far longer than usual (what absurd data gives) is set smaller so that it stands
// whole in its column of the result table and ends before the limit beside it, as pdftotext
// places the words.
TEST(ReportPdfResult, AValueTooWideForItsColumnIsSetSmallerBeforeTheLimit) {
    ReportContent content = CollectReportContent(EvaluatedBook(8, "import_8.txt"));
    content.limits.front().valueText = "4.65772517800280574E0304";
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("report.pdf"));
    {
        QFile file(pdf);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromStdString(RenderReportPdf(content, Header()).pdf));
    }
    const QString words =
        testing::ToolOutput(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    const QRegularExpression word(
        QStringLiteral("xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    double valueEnd = -1, valueMiddle = -1;
    std::vector<std::pair<double, double>> limitStarts;  // left edge and vertical middle of each "≤"
    for (auto match = word.globalMatch(words); match.hasNext();) {
        const QRegularExpressionMatch m = match.next();
        const double middle = (m.captured(2).toDouble() + m.captured(4).toDouble()) / 2;
        if (m.captured(5) == QStringLiteral("4.65772517800280574E0304") && valueEnd < 0) {  // the table's, drawn before the chart's
            valueEnd = m.captured(3).toDouble();
            valueMiddle = middle;
        } else if (m.captured(5) == QStringLiteral("≤")) {
            limitStarts.emplace_back(m.captured(1).toDouble(), middle);
        }
    }
    ASSERT_GE(valueEnd, 0) << "the value is not whole in the text";
    const auto limit = std::find_if(limitStarts.begin(), limitStarts.end(),
                                    [&](const auto& start) { return std::abs(start.second - valueMiddle) < 3; });
    ASSERT_NE(limit, limitStarts.end());
    EXPECT_LT(valueEnd, limit->first);
}

// Fields of random UTF-16 code units, lone surrogate halves, control and private-use characters
// and characters beyond the Basic Multilingual Plane among them, at any length: every document
// is whole, and a reader's tools read every fourth without a complaint.
TEST(ReportPdfFields, AnyFieldTextsGiveADocumentThatReadsBack) {
    SplitMix64 random(20261218);
    const auto randomText = [&] {
        QString text;
        const auto length = static_cast<int>(random.Next() % 400);
        while (text.size() < length) {
            switch (random.Next() % 6) {
            case 0: text += QChar(static_cast<char16_t>(0x20 + random.Next() % 0x5F)); break;        // ASCII
            case 1: text += QChar(static_cast<char16_t>(0x4E00 + random.Next() % 0x5200)); break;    // CJK
            case 2: text += QChar(static_cast<char16_t>(0xD800 + random.Next() % 0x800)); break;     // half a pair
            case 3: text += QChar(static_cast<char16_t>(random.Next() % 0x20)); break;               // controls
            case 4: text += QChar(static_cast<char16_t>(random.Next() % 0x10000)); break;            // anything
            default: text += QString::fromUcs4(std::array{static_cast<char32_t>(0x10000 + random.Next() % 0xF0000)}.data(), 1);
            }
        }
        return text;
    };
    const ReportContent content = CollectReportContent(EvaluatedBook(8, "import_8.txt"));
    QTemporaryDir folder;
    for (int document = 0; document < 40; ++document) {
        ReportHeader header = Header();
        for (QString& field : header.fields)
            field = randomText();
        header.dataFile = randomText();
        const std::string pdf = RenderReportPdf(content, header).pdf;
        ASSERT_EQ(pdf.rfind("%PDF-1.4\n", 0), 0u) << document;
        ASSERT_TRUE(pdf.ends_with("%%EOF\n")) << document;
        if (document % 4 != 0)
            continue;
        const QString file = folder.filePath(QStringLiteral("random%1.pdf").arg(document));
        {
            QFile out(file);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(QByteArray::fromStdString(pdf));
        }
        EXPECT_EQ(PdfPageCount(file), 1) << document;
        EXPECT_TRUE(PdfText(file).contains(QStringLiteral("压燃式发动机排放试验报告"))) << document;
    }
}

INSTANTIATE_TEST_SUITE_P(Cycles, ReportPdfTest,
                         ::testing::Values(ReportCase{13, "import_13_crlf.txt", 2}, ReportCase{8, "import_8.txt", 1},
                                           ReportCase{5, "import_5.txt", 1}));

}  // namespace
}  // namespace emission::report
