/*
 * Builds the report as a list of blocks, each with a height fixed in advance and a function that
 * paints it at a given top. DrawReport first measures the tables and creates the blocks, then
 * assigns each a page and a position, and finally paints them in order with a footer per page.
 * Heights must be known before painting because the footers show the total page count. The paint
 * functions hold references to the content and the measured tables, so both must live until the
 * last block is painted. The paged device and the PDF share this one routine and differ in the
 * canvas they pass.
 */
#include "report/report_document.h"

#include <algorithm>
#include <functional>
#include <tuple>

#include "qt_text/gbk_text.h"
#include "report/painter_canvas.h"
#include "report/pdf_face.h"
#include "report/pdf_canvas.h"
#include "report/report_charts.h"

namespace emission::report {

namespace {

const QColor kHeadingFill(166, 202, 240);  // the sheets' heading colour
const QColor kRuleColour(170, 170, 170);
const QColor kPassColour(0, 120, 40);
const QColor kFailColour(200, 30, 30);
constexpr double kGap = 3.0;
// Taken off the page height before blocks are placed, so the footer has its strip to itself.
constexpr double kFooterHeight = 6.0;
constexpr double kCellPadding = 1.2;
constexpr double kChartHeight = 56.0;
constexpr double kTableFont = 6.0;

// For UTF-8 text such as the limits; text from the workbook is in code page 936 and goes through
// DecodeGbk instead.
QString Latin(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// A piece of the report that stays on one page; pieces follow each other down the pages.
struct Block {
    // Paging relies on this value alone, so paint has to keep within it; the next block starts
    // kGap below.
    double height;
    // Runs long after the block is built, so whatever it captures by reference must still exist
    // then.
    std::function<void(Canvas&, double top)> paint;
};

// A per-mode table laid out with a line per mode and a column per quantity, so that every number
// stands whole at a readable size: the quantities are split into groups of columns that fit the
// page's width, each group drawn below the one before with the modes again.
struct QuantityTable {
    TextStyle font;
    TextStyle headingFont;
    double rowHeight = 0;
    // Width of the leading mode column, which each group repeats and which therefore comes off the
    // room for quantities.
    double modeWidth = 0;
    std::vector<double> widths;                            // one per quantity
    std::vector<std::pair<std::size_t, std::size_t>> groups;  // first and one past the last quantity
};

// Padding is added on both sides, so a list of empty texts still gives a width of 2.4.
double Widest(Canvas& canvas, const TextStyle& font, const std::vector<QString>& texts) {
    double widest = 0;
    for (const QString& text : texts)
        widest = std::max(widest, canvas.textWidth(font, text));
    return widest + 2 * kCellPadding;
}

// Measures first and groups second: column widths come from the decoded texts, then the columns
// are divided so that each group fits beside its own mode column. TableGroup draws with the same
// fonts and widths, so a change to either has to be made in both.
QuantityTable MeasureTable(Canvas& canvas, const std::vector<TableRow>& rows, double pageWidth) {
    QuantityTable table;
    table.font = TextStyle{kTableFont};
    table.headingFont = TextStyle{kTableFont, true};
    table.rowHeight = canvas.lineHeight(table.font) + 0.5;
    table.modeWidth = Widest(canvas, table.headingFont, {QStringLiteral("工况"), QStringLiteral("13")});
    for (const TableRow& row : rows) {
        // Units and cells are measured in the plain font and the label in the bold one, as they
        // are drawn; the wider result sets the column.
        std::vector<QString> texts{DecodeGbk(row.unit)};
        for (const std::string& cell : row.cells)
            texts.push_back(DecodeGbk(cell));
        table.widths.push_back(std::max(Widest(canvas, table.font, texts),
                                        Widest(canvas, table.headingFont, {DecodeGbk(row.label)})));
    }
    // As few groups as fit, then the quantities shared out evenly among them where that fits too.
    const double room = pageWidth - table.modeWidth;
    std::size_t groupCount = 0;
    // Starting with the room already used up makes the first column open the first group. With
    // room 100 and three columns of 40, the first opens group 1, the second brings it to 80, and
    // the third would reach 120 and so opens group 2.
    for (double used = room; const double width : table.widths) {
        if (used + width > room) {
            ++groupCount;
            used = 0;
        }
        used += width;
    }
    // Division rounded up: 22 quantities in 3 groups give (22 + 2) / 3 = 8 per group, so the
    // groups hold 8, 8 and 6.
    const std::size_t perGroup = (rows.size() + groupCount - 1) / groupCount;
    bool even = true;
    for (std::size_t first = 0; first < rows.size(); first += perGroup) {
        const std::size_t end = std::min(rows.size(), first + perGroup);
        double width = 0;
        for (std::size_t i = first; i < end; ++i)
            width += table.widths[i];
        // One group that is too wide rejects the even split as a whole, because equal counts do
        // not mean equal widths.
        even = even && width <= room;
        table.groups.emplace_back(first, end);
    }
    // Falls back to filling each group as far as it goes, by the same comparison that counted the
    // groups, so it needs no more of them than were counted.
    if (!even) {
        table.groups.clear();
        std::size_t first = 0;
        double used = 0;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            // The test i > first keeps a single column wider than the room from closing an empty
            // group before it; such a column gets a group of its own.
            if (i > first && used + table.widths[i] > room) {
                table.groups.emplace_back(first, i);
                first = i;
                used = 0;
            }
            used += table.widths[i];
        }
        // The loop closes a group only when the next one opens, so the last is closed here.
        table.groups.emplace_back(first, rows.size());
    }
    return table;
}

// One group of a table's columns: the quantities' labels with their units, then a line per mode.
Block TableGroup(const QuantityTable& table, const std::vector<TableRow>& rows, std::size_t group,
                 const QString& caption) {
    // The first row's cell count stands for the whole table: each row must hold at least as many
    // cells, since the painting below indexes them by mode.
    const int modes = rows.empty() ? 0 : static_cast<int>(rows.front().cells.size());
    const double captionHeight = caption.isEmpty() ? 0.0 : 5.0;
    // The two extra lines are the heading's, one for labels and one for units; 13 modes take 15
    // line heights, plus 5 for a caption.
    const double height = captionHeight + table.rowHeight * (modes + 2);
    // The table and rows are captured by reference and must outlive the block, while the caption
    // is copied because the caller may pass a temporary.
    return {height, [&table, &rows, group, caption, captionHeight, modes](Canvas& canvas, double top) {
                if (!caption.isEmpty())
                    canvas.text(QRectF(0, top, 150, 4.5), Qt::AlignLeft | Qt::AlignVCenter, caption,
                                TextStyle{8.5, true});
                const auto [first, end] = table.groups[group];
                double width = table.modeWidth;
                for (std::size_t i = first; i < end; ++i)
                    width += table.widths[i];
                double y = top + captionHeight;
                // The fill goes down before the heading texts, which would otherwise be covered by
                // it.
                canvas.box(QRectF(0, y, width, 2 * table.rowHeight), kHeadingFill);
                canvas.text(QRectF(kCellPadding, y, table.modeWidth, 2 * table.rowHeight),
                            Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("工况"), table.headingFont);
                double x = table.modeWidth;
                for (std::size_t i = first; i < end; ++i) {
                    // The padding comes off the right edge only, where the right-aligned text
                    // ends, so labels, units and numbers line up there.
                    const QRectF cell(x, y, table.widths[i] - kCellPadding, table.rowHeight);
                    canvas.text(cell, Qt::AlignRight | Qt::AlignVCenter, DecodeGbk(rows[i].label), table.headingFont);
                    canvas.text(cell.translated(0, table.rowHeight), Qt::AlignRight | Qt::AlignVCenter,
                                DecodeGbk(rows[i].unit), table.font);
                    x += table.widths[i];
                }
                y += 2 * table.rowHeight;
                for (int mode = 1; mode <= modes; ++mode) {
                    canvas.text(QRectF(kCellPadding, y, table.modeWidth, table.rowHeight),
                                Qt::AlignLeft | Qt::AlignVCenter, QString::number(mode), table.headingFont);
                    x = table.modeWidth;
                    for (std::size_t i = first; i < end; ++i) {
                        canvas.text(QRectF(x, y, table.widths[i] - kCellPadding, table.rowHeight),
                                    Qt::AlignRight | Qt::AlignVCenter,
                                    DecodeGbk(rows[i].cells[static_cast<std::size_t>(mode - 1)]), table.font);
                        x += table.widths[i];
                    }
                    y += table.rowHeight;
                    // y has already moved on to the next row, so the rule lies along the bottom of
                    // the row just drawn.
                    canvas.line(0, y, width, y, kRuleColour, 0.1);
                }
            }};
}

QString BasisText(const ReportContent& content) {
    const QString dry = QStringLiteral("干基"), wet = QStringLiteral("湿基");
    // The three-argument arg fills the placeholders in one pass; the flags are in the order CO,
    // HC, NOx.
    return QStringLiteral("CO %1，HC %2，NOx %3")
        .arg(content.wetBasis[0] ? wet : dry, content.wetBasis[1] ? wet : dry, content.wetBasis[2] ? wet : dry);
}

// The trailing t adds the time zone, so the report time is not ambiguous.
QString TimeText(const QDateTime& time) { return time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss t")); }

Block TitleBlock(const ReportContent& content, double width) {
    // The title takes 0 to 7.5 and the subtitle 8 to 12.5, which leaves 0.5 of the block's 13
    // spare.
    return {13.0, [&content, width](Canvas& canvas, double top) {
                canvas.text(QRectF(0, top, width, 7.5), Qt::AlignCenter, kReportTitle,
                            TextStyle{15, true});
                canvas.text(QRectF(0, top + 8, width, 4.5), Qt::AlignCenter,
                            QStringLiteral("%1 工况稳态试验循环  气态污染物加权比排放").arg(content.modeCount),
                            TextStyle{9});
            }};
}

// Row height of both the identification and the result block, so that their lines stay level when
// they stand side by side.
constexpr double kInfoRow = 4.4;

// The engineer's fields and what the report knows of the test, in two columns of captioned
// values; the remark takes a line of its own.
Block IdentificationBlock(const ReportContent& content, const ReportHeader& header, double left, double width) {
    const auto field = [&](ReportField f) { return header.fields[static_cast<std::size_t>(f)]; };
    const QString pm = content.pmText.empty() ? QStringLiteral("未输入") : DecodeGbk(content.pmText) + QStringLiteral(" g/kW.h");
    using Item = std::pair<QString, QString>;
    // The order here is the order on the page, left then right, line by line. The remark has its
    // line to itself because it is last and the count is odd: as index 10 it falls in the left
    // column of the sixth line. Adding a single item before it would move it beside another field.
    const std::vector<Item> items{
        {ReportFieldCaption(ReportField::EngineModel), field(ReportField::EngineModel)},
        {ReportFieldCaption(ReportField::EngineNumber), field(ReportField::EngineNumber)},
        {ReportFieldCaption(ReportField::TestDate), field(ReportField::TestDate)},
        {ReportFieldCaption(ReportField::Operator), field(ReportField::Operator)},
        {ReportFieldCaption(ReportField::Laboratory), field(ReportField::Laboratory)},
        {QStringLiteral("数据文件"), header.dataFile},
        {QStringLiteral("试验循环"), QStringLiteral("%1 工况").arg(content.modeCount)},
        {QStringLiteral("浓度基准"), BasisText(content)},
        {QStringLiteral("PM 值"), pm},
        {QStringLiteral("报告时间"), TimeText(header.created)},
        {ReportFieldCaption(ReportField::Remark), field(ReportField::Remark)},
    };
    // Rounded up so that an odd last item still gets a line: 11 items make 6 rows, or 26.4 in
    // height.
    const std::size_t rows = (items.size() + 1) / 2;
    // The items are captured by value since the list is local to this function and gone by the
    // time the block is painted.
    return {kInfoRow * static_cast<double>(rows), [items, left, width](Canvas& canvas, double top) {
                const TextStyle captionFont{7.5, true}, font{7.5};
                constexpr double kCaption = 16.0;
                const double half = width / 2;
                for (std::size_t i = 0; i < items.size(); ++i) {
                    const double x = left + static_cast<double>(i % 2) * half;
                    const double y = top + static_cast<double>(i / 2) * kInfoRow;
                    const double valueWidth = half - kCaption - 3;
                    canvas.text(QRectF(x, y, kCaption, kInfoRow), Qt::AlignLeft | Qt::AlignVCenter,
                                items[i].first + QStringLiteral("："), captionFont);
                    // Long entries are shortened to the value column, which stops 3 short of the
                    // next caption, so they cannot run into it.
                    canvas.text(QRectF(x + kCaption, y, valueWidth, kInfoRow), Qt::AlignLeft | Qt::AlignVCenter,
                                canvas.elided(font, items[i].second, valueWidth), font);
                    canvas.line(x + kCaption, y + kInfoRow - 0.5, x + kCaption + valueWidth, y + kInfoRow - 0.5,
                                kRuleColour, 0.1);
                }
            }};
}

// The weighted specific emissions (and the PM value) beside their Euro II limits, with the verdicts.
Block ResultBlock(const ReportContent& content, double left, double width) {
    // The two extra lines are the block's title and the column headings; with four limits that
    // makes 6 lines, as many as the identification block has.
    return {kInfoRow * static_cast<double>(content.limits.size() + 2), [&content, left, width](Canvas& canvas, double top) {
                // Column edges as fractions of the width. The fifth is the right border, so that
                // column(c + 1) also exists for the last column; at width 66 the second column
                // runs from 11.22 to 33.
                const double columns[] = {0, 0.17, 0.5, 0.74, 1.0};
                const auto column = [&](int c) { return left + columns[c] * width; };
                const QString headings[] = {QStringLiteral("项目"), QStringLiteral("比排放 g/kW.h"),
                                            QStringLiteral("欧II限值"), QStringLiteral("判定")};
                canvas.text(QRectF(left, top, width, kInfoRow), Qt::AlignLeft | Qt::AlignVCenter,
                            QStringLiteral("加权比排放与欧II限值"), TextStyle{8.5, true});
                double y = top + kInfoRow;
                canvas.box(QRectF(left, y, width, kInfoRow), kHeadingFill);
                for (int c = 0; c < 4; ++c)
                    canvas.text(QRectF(column(c) + kCellPadding, y, column(c + 1) - column(c), kInfoRow),
                                Qt::AlignLeft | Qt::AlignVCenter, headings[c], TextStyle{7, true});
                const TextStyle font{8}, bold{8, true};
                for (const LimitResult& result : content.limits) {
                    y += kInfoRow;
                    const auto cell = [&](int c) {
                        return QRectF(column(c) + kCellPadding, y, column(c + 1) - column(c) - kCellPadding, kInfoRow);
                    };
                    canvas.text(cell(0), Qt::AlignLeft | Qt::AlignVCenter, Latin(QuantityName(result.quantity)), bold);
                    const QString value = DecodeGbk(result.valueText);
                    // The value decides the verdict, so its font is fitted to the cell instead of
                    // the text being shortened like the identification fields.
                    canvas.text(cell(1), Qt::AlignLeft | Qt::AlignVCenter, value,
                                canvas.fitted(font, value, cell(1).width()));
                    canvas.text(cell(2), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("≤ ") + Latin(result.limitText), font);
                    // !result.exceeds asks whether there is a verdict at all, not whether the
                    // value passes. It has to come first, because reading an empty optional is
                    // undefined; the colour below follows the same order.
                    const QString verdict = !result.exceeds   ? QStringLiteral("不是数值")
                                            : *result.exceeds ? QStringLiteral("超标")
                                                              : QStringLiteral("合格");
                    const QColor colour = !result.exceeds ? Qt::darkGray : *result.exceeds ? kFailColour : kPassColour;
                    canvas.text(cell(3), Qt::AlignLeft | Qt::AlignVCenter, verdict, bold, colour);
                    canvas.line(left, y + kInfoRow, left + width, y + kInfoRow, kRuleColour, 0.1);
                }
            }};
}

// Two blocks beside each other, as high as the higher of them.
Block SideBySide(Block left, Block right) {
    // Both blocks are copied into the new one and painted at the same top. Their horizontal places
    // were fixed when they were built, so nothing here keeps them from overlapping.
    return {std::max(left.height, right.height), [left, right](Canvas& canvas, double top) {
                left.paint(canvas, top);
                right.paint(canvas, top);
            }};
}

}  // namespace

ReportLayout DrawReport(Canvas& canvas, const ReportContent& content, const ReportHeader& header) {
    const double pageWidth = canvas.pageSize().width();
    // The height left for blocks, without the footer strip.
    const double pageHeight = canvas.pageSize().height() - kFooterHeight;
    ReportLayout layout;

    constexpr double kResultWidth = 66.0, kColumnGap = 4.0;
    std::vector<Block> blocks{
        TitleBlock(content, pageWidth),
        SideBySide(IdentificationBlock(content, header, 0, pageWidth - kResultWidth - kColumnGap),
                   ResultBlock(content, pageWidth - kResultWidth, kResultWidth))};
    // Tells the chart block which page it is on; the painting loop sets it before each paint call.
    int pageInWork = 0;
    // Painting this block also fills in the layout's chart page and rectangles, which hold nothing
    // useful before the painting loop has run. The captured references are to locals of this
    // function, so the block must not be kept beyond it.
    blocks.push_back({kChartHeight, [&](Canvas& c, double top) {
                          const double width = (pageWidth - kColumnGap) / 2;
                          layout.chartPage = pageInWork;
                          layout.contributionChart = QRectF(0, top, width, kChartHeight);
                          DrawContributionChart(c, layout.contributionChart, content);
                          layout.modeMapPlot = DrawModeMap(c, QRectF(width + kColumnGap, top, width, kChartHeight), content);
                      }});
    // Both tables are named locals because the blocks made from them refer to them until the
    // painting loop ends.
    const QuantityTable measured = MeasureTable(canvas, content.measuredRows, pageWidth);
    const QuantityTable results = MeasureTable(canvas, content.resultRows, pageWidth);
    // The tuples carry pointers so that TableGroup binds to the tables and rows themselves; copies
    // held in the tuples would be gone after this loop, before anything is painted.
    for (const auto& [table, rows, caption] :
         {std::tuple(&measured, &content.measuredRows, QStringLiteral("试验数据")),
          std::tuple(&results, &content.resultRows, QStringLiteral("计算结果"))})
        for (std::size_t group = 0; group < table->groups.size(); ++group)
            blocks.push_back(TableGroup(*table, *rows, group, group == 0 ? caption : QString()));

    // Pages: each block goes where the one before it ended, or on a new page where it would not fit.
    std::vector<int> pageOf;
    std::vector<double> topOf;
    double y = 0;
    int page = 0;
    for (const Block& block : blocks) {
        // The test y > 0 lets a block higher than the page start at the top of one instead of
        // leaving an empty page before it. With 250 available, a block of 30 at y = 230 would end
        // at 260 and moves on.
        if (y > 0 && y + block.height > pageHeight) {
            ++page;
            y = 0;
        }
        pageOf.push_back(page);
        topOf.push_back(y);
        // The gap is added after the fit test, so a block may end exactly at the page's usable
        // height.
        y += block.height + kGap;
    }
    layout.pageCount = page + 1;

    for (std::size_t i = 0; i < blocks.size(); ++i) {
        // The page number rises by at most one from block to block, so a single newPage is enough;
        // the first page needs none.
        if (i > 0 && pageOf[i] != pageOf[i - 1])
            canvas.newPage();
        pageInWork = pageOf[i];
        blocks[i].paint(canvas, topOf[i]);
        // The check for the last block comes first and keeps pageOf[i + 1] within the vector.
        const bool lastOnPage = i + 1 == blocks.size() || pageOf[i + 1] != pageOf[i];
        if (lastOnPage)
            canvas.text(QRectF(0, pageHeight + 1, pageWidth, kFooterHeight - 1), Qt::AlignCenter,
                        QStringLiteral("第 %1 页，共 %2 页").arg(pageOf[i] + 1).arg(layout.pageCount), TextStyle{7});
    }
    return layout;
}

// Page breaks are worked out anew from this canvas's page size and text measures, so the returned
// layout holds for this device and need not match the PDF's.
ReportLayout PaintReport(QPagedPaintDevice& device, const ReportContent& content, const ReportHeader& header) {
    PainterCanvas canvas(device);
    return DrawReport(canvas, content, header);
}

void ReadReportPdfFaces() { PdfFaces(); }

RenderedReport RenderReportPdf(const ReportContent& content, const ReportHeader& header) {
    // A4 portrait in millimetres.
    PdfCanvas canvas(QSizeF(210, 297), kPageMargin);
    RenderedReport report;
    report.layout = DrawReport(canvas, content, header);
    // Must follow DrawReport, which puts the pages on the canvas. The creation time passed on is
    // the same one printed in the identification block.
    report.pdf = canvas.finish(kReportTitle, header.created);
    return report;
}

}  // namespace emission::report
