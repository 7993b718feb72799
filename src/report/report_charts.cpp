/*
 * Draws the report's two charts on a Canvas: stacked bars of what each mode adds to a gas's
 * result, and a map of the modes by speed and load. Both functions start with DrawFrame, then lay
 * out a plot rectangle in millimetres inside the frame and turn values into positions with small
 * lambdas. Since y grows downward on the page, larger values get smaller coordinates. Later
 * drawing covers earlier drawing, so the order of the canvas calls decides what stays visible.
 * Nothing is kept between calls.
 */
#include "report/report_charts.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "qt_text/gbk_text.h"

namespace emission::report {

namespace {

const QColor kFrameColour(150, 150, 150);
const QColor kGridColour(225, 225, 225);
const QColor kLimitColour(200, 30, 30);
const QColor kCircleBorder(60, 60, 60);
constexpr double kTitleHeight = 7.0;
constexpr double kSmallFont = 6.0;

// One colour per mode, told apart at a glance and in print.
QColor ModeColour(int mode) {
    // Modes count from 1, and the thirteen colours repeat after the last: mode 14 gets the colour
    // of mode 1.
    static const QColor palette[] = {
        {31, 119, 180}, {255, 127, 14}, {44, 160, 44},  {214, 39, 40},  {148, 103, 189},
        {140, 86, 75},  {227, 119, 194}, {127, 127, 127}, {188, 189, 34}, {23, 190, 207},
        {57, 59, 121},  {173, 73, 74},  {99, 121, 57}};
    return palette[(mode - 1) % std::size(palette)];
}

// Light yellow for no share of the NOx, through orange to dark red for the largest.
QColor ShareColour(double fraction) {
    // Each half of the range blends two of the three colours. A fraction of 0.25 lies halfway
    // between low and middle, about (248, 148, 96); values outside 0 to 1 take the colour at the
    // nearer end.
    const double t = std::clamp(fraction, 0.0, 1.0);
    const QColor low(255, 237, 160), middle(240, 59, 32), high(128, 0, 38);
    const auto mix = [](const QColor& a, const QColor& b, double s) {
        return QColor::fromRgbF(static_cast<float>(a.redF() + (b.redF() - a.redF()) * s),
                                static_cast<float>(a.greenF() + (b.greenF() - a.greenF()) * s),
                                static_cast<float>(a.blueF() + (b.blueF() - a.blueF()) * s));
    };
    return t < 0.5 ? mix(low, middle, t * 2) : mix(middle, high, (t - 0.5) * 2);
}

void DrawFrame(Canvas& canvas, const QRectF& frame, const QString& title) {
    canvas.box(frame, Qt::white, kFrameColour, 0.25);
    canvas.text(QRectF(frame.x() + 2, frame.y() + 1, frame.width() - 4, kTitleHeight - 1),
                Qt::AlignLeft | Qt::AlignVCenter, title, TextStyle{7.5, true});
}

QString GasName(LimitQuantity gas) {
    const std::string_view name = QuantityName(gas);
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

QString Percent(double fraction) { return QString::number(std::lround(fraction * 100)) + QLatin1Char('%'); }

// A label beside a bar; y is its vertical centre on the page.
struct ModeLabel {
    double y;
    QString text;
};

// Moves labels apart so that none overlaps another, keeping them above `lowest`.
void SpreadLabels(std::vector<ModeLabel>& labels, double spacing, double lowest) {
    // The first pass goes down the page and pushes each label at least `spacing` below the one
    // before. The second starts at the bottom and pulls labels back up to `lowest`. With spacing
    // 2.6 and lowest 30, centres at 28, 29 and 29.5 become 28, 30.6 and 33.2, then 24.8, 27.4 and
    // 30.
    std::sort(labels.begin(), labels.end(), [](const ModeLabel& a, const ModeLabel& b) { return a.y < b.y; });
    for (std::size_t i = 1; i < labels.size(); ++i)
        labels[i].y = std::max(labels[i].y, labels[i - 1].y + spacing);
    for (std::size_t i = labels.size(); i-- > 0;)
        labels[i].y = std::min(labels[i].y, i + 1 < labels.size() ? labels[i + 1].y - spacing : lowest);
}

void DrawGasBar(Canvas& canvas, const QRectF& group, const GasContributions& gas, const LimitResult& result) {
    const std::vector<double>& shares = gas.modeShares;
    // Positive and negative shares are summed apart because they stack in opposite directions from
    // the zero line.
    double positive = 0, negative = 0;
    for (double share : shares)
        (share > 0 ? positive : negative) += share;
    // The axis covers both stacks and the limit with a fifth to spare. Shares of 3 and -0.5 with a
    // limit of 2 give 3.6 down to -0.6, so zero lies 3.6 / 4.2, or 86 %, of the way down the plot.
    const double top = std::max(positive, result.limit) * 1.2;
    const double bottom = std::min(negative, 0.0) * 1.2;
    const double plotTop = group.y() + 5.0;  // room for the value above the bar
    const double plotHeight = group.bottom() - plotTop;
    const auto y = [&](double value) { return plotTop + (top - value) / (top - bottom) * plotHeight; };

    const double barLeft = group.x() + 2.5, barWidth = 7.0;
    canvas.line(group.x() + 1, y(0), group.right() - 1, y(0), kFrameColour, 0.2);

    // The current ends of the two stacks. Shares of 1, -0.5 and 2 fill 0 to 1, 0 to -0.5 and 1 to
    // 3.
    double up = 0, down = 0;
    const double total = std::abs(positive) + std::abs(negative);
    std::vector<ModeLabel> labels;
    // Mode indices by size of share, largest first, used only to choose labels; the bar itself is
    // stacked in mode order. The stable sort lets the lower mode win between equal shares.
    std::vector<std::size_t> order(shares.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return std::abs(shares[a]) > std::abs(shares[b]); });
    for (std::size_t mode = 0; mode < shares.size(); ++mode) {
        const double share = shares[mode];
        const double from = share > 0 ? up : down;
        const double to = from + share;
        (share > 0 ? up : down) = to;
        const double y1 = y(std::max(from, to)), y2 = y(std::min(from, to));
        canvas.box(QRectF(barLeft, y1, barWidth, y2 - y1), ModeColour(static_cast<int>(mode) + 1));
        const auto rank = static_cast<std::size_t>(std::find(order.begin(), order.end(), mode) - order.begin());
        // Only the three largest modes are labelled, and only from a tenth of the total, which
        // counts negative shares by their size. A share of 2 among 1, -0.5 and 2 is 2 / 3.5, shown
        // as 57%; negative shares keep their sign.
        if (total > 0 && rank < 3 && std::abs(share) / total >= 0.1)
            labels.push_back({(y1 + y2) / 2, QStringLiteral("工况%1 %2").arg(mode + 1).arg(Percent(share / total))});
    }
    // Thin white lines between the modes' parts of the bar.
    double stacked = 0;
    // A separate pass after all boxes, since a box drawn later would cover half of a line on its
    // edge. Only the upward stack gets these lines.
    for (const double share : shares) {
        if (share <= 0)
            continue;
        stacked += share;
        canvas.line(barLeft, y(stacked), barLeft + barWidth, y(stacked), Qt::white, 0.15);
    }

    // The limit's line first, so that the labels of the modes stand on paper in front of it; its
    // value is written below the plot, beside the gas's name.
    const double limitY = y(result.limit);
    canvas.line(group.x() + 1, limitY, group.right() - 1, limitY, kLimitColour, 0.3, true);

    const TextStyle small{kSmallFont};
    const double labelHeight = 2.6;
    // The lowest centre allowed is half a label above the zero line, so labels of negative shares
    // are moved up there too.
    SpreadLabels(labels, labelHeight, y(0) - labelHeight / 2);
    for (const ModeLabel& label : labels) {
        // The tick stands at the label's final height, which may differ from the middle of the
        // mode's part after spreading.
        canvas.line(barLeft + barWidth, label.y, barLeft + barWidth + 1.2, label.y, kFrameColour, 0.15);
        const QRectF text(barLeft + barWidth + 1.5, label.y - labelHeight / 2, canvas.textWidth(small, label.text) + 0.4,
                          labelHeight);
        canvas.box(text, Qt::white);
        canvas.text(text, Qt::AlignLeft | Qt::AlignVCenter, label.text, small);
    }
    // The value above the bar, centred on it, as wide as the room left of the bar allows on both
    // sides.
    const QString value = DecodeGbk(result.valueText);
    // The bar's centre is 6 mm from the group's left edge, so the room is 2 * 6 - 1 = 11 mm. The
    // text box below is wider, but it has the same centre, and fitted() shrinks a long value
    // towards this width.
    const double room = 2 * (barLeft + barWidth / 2 - group.x()) - 1;
    canvas.text(QRectF(barLeft - 4, y(std::max(positive, 0.0)) - 3.2, barWidth + 8, 3), Qt::AlignCenter, value,
                canvas.fitted(TextStyle{kSmallFont, true}, value, room));
}

}  // namespace

void DrawContributionChart(Canvas& canvas, const QRectF& frame, const ReportContent& content) {
    DrawFrame(canvas, frame, QStringLiteral("各工况对加权比排放的贡献（g/kW.h）"));
    const QRectF plot(frame.x() + 2, frame.y() + kTitleHeight + 1, frame.width() - 4,
                      frame.height() - kTitleHeight - 7);
    // The columns are a third of the plot each, whatever the number of contributions.
    const double groupWidth = plot.width() / 3;
    for (std::size_t gas = 0; gas < content.contributions.size(); ++gas) {
        const QRectF group(plot.x() + groupWidth * static_cast<double>(gas), plot.y(), groupWidth, plot.height());
        const GasContributions& contributions = content.contributions[gas];
        // The limits are searched by gas, so their order need not match that of the contributions,
        // but each gas drawn must have an entry.
        const auto result = std::find_if(content.limits.begin(), content.limits.end(),
                                         [&](const LimitResult& r) { return r.quantity == contributions.gas; });
        DrawGasBar(canvas, group, contributions, *result);
        // The 2.5 and 7.0 repeat the bar's offset and width in DrawGasBar and have to change with
        // them. The limit's text starts where this 14.5 mm box ends.
        constexpr double kNameWidth = 2.5 + 7.0 + 2.5 * 2;
        canvas.text(QRectF(group.x(), plot.bottom() + 1, kNameWidth, 4.5), Qt::AlignCenter, GasName(contributions.gas),
                    TextStyle{7.5, true});
        canvas.text(QRectF(group.x() + kNameWidth, plot.bottom() + 1, group.width() - kNameWidth, 4.5),
                    Qt::AlignLeft | Qt::AlignVCenter,
                    QStringLiteral("限值 %1").arg(QString::fromLatin1(result->limitText.data(),
                                                                     static_cast<qsizetype>(result->limitText.size()))),
                    TextStyle{kSmallFont}, kLimitColour);
    }
}

// Returns the plot rectangle, without the axis texts and the colour scale, so that the caller
// knows where the points lie.
QRectF DrawModeMap(Canvas& canvas, const QRectF& frame, const ReportContent& content) {
    DrawFrame(canvas, frame, QStringLiteral("工况分布图（圆面积：加权系数，颜色：NOx 份额）"));
    const QRectF plot(frame.x() + 10, frame.y() + kTitleHeight + 2, frame.width() - 10 - 15,
                      frame.height() - kTitleHeight - 2 - 8);
    const TextStyle small{kSmallFont};
    // Load from 0 to 100 % with room for the circles above and below.
    const auto loadY = [&](double load) { return plot.bottom() - (load + 14) / 128 * plot.height(); };
    // The scale runs from -14 to 114 %, so the line for 0 lies 14 / 128, about 11 %, above the
    // plot's bottom, and the one for 100 as far below its top.
    for (int load = 0; load <= 100; load += 25) {
        canvas.line(plot.left(), loadY(load), plot.right(), loadY(load), kGridColour, 0.2);
        canvas.text(QRectF(frame.x() + 1, loadY(load) - 1.5, 8, 3), Qt::AlignRight | Qt::AlignVCenter,
                    QStringLiteral("%1%").arg(load), small);
    }
    canvas.text(QRectF(frame.x() + 1, plot.y() - 2, 20, 3), Qt::AlignLeft | Qt::AlignVCenter,
                QStringLiteral("负荷"), small);
    // Indexed by the numeric value of EngineSpeed, so the names must follow the order of its
    // values.
    const QString speedNames[] = {QStringLiteral("怠速"), QStringLiteral("中间转速"), QStringLiteral("额定转速")};
    // The centres of three equal columns: 1/6, 3/6 and 5/6 of the plot's width.
    const auto speedX = [&](EngineSpeed speed) { return plot.x() + plot.width() * (1 + 2 * static_cast<int>(speed)) / 6; };
    for (int speed = 0; speed < 3; ++speed) {
        const double x = speedX(static_cast<EngineSpeed>(speed));
        canvas.line(x, plot.top(), x, plot.bottom(), kGridColour, 0.2);
        canvas.text(QRectF(x - 12, plot.bottom() + 1, 24, 3.5), Qt::AlignCenter, speedNames[speed], small);
    }

    double largestFactor = 0, largestShare = 0;
    for (const ModePoint& point : content.modeMap) {
        largestFactor = std::max(largestFactor, point.weightingFactor);
        largestShare = std::max(largestShare, point.noxShare);
    }
    constexpr double kLargestRadius = 3.2, kSmallestRadius = 0.7;
    // The square root makes the area, not the radius, follow the factor: a quarter of the largest
    // factor gives 1.6 mm, half of 3.2. Factors below about 5 % of the largest are drawn at the
    // smallest radius so that they stay visible.
    const auto radius = [&](const ModePoint& point) {
        const double r = largestFactor > 0 ? kLargestRadius * std::sqrt(std::max(point.weightingFactor, 0.0) / largestFactor) : 0;
        return std::max(r, kSmallestRadius);
    };
    // Modes at the same point (the idle modes of the 13-mode cycle) stand side by side.
    std::map<std::pair<int, int>, std::vector<const ModePoint*>> atPoint;
    for (const ModePoint& point : content.modeMap)
        atPoint[{static_cast<int>(point.speed), point.loadPercent}].push_back(&point);
    for (const auto& [where, points] : atPoint) {
        // One step for the whole group, taken from its largest circle: the diameter plus 3 mm for
        // the gap and the mode's number.
        double step = 0;
        for (const ModePoint* point : points)
            step = std::max(step, 2 * radius(*point) + 3.0);
        for (std::size_t i = 0; i < points.size(); ++i) {
            const ModePoint& point = *points[i];
            // Centres the row on the speed's line: two points sit half a step to either side, and
            // a single point stays on the line. The conversion to double before subtracting keeps
            // these halves.
            const double x = speedX(point.speed) + (static_cast<double>(i) - (static_cast<double>(points.size()) - 1) / 2) * step;
            const double y = loadY(point.loadPercent);
            const double r = radius(point);
            // Colours are relative to the largest share, so the mode with that share is always
            // darkest. Without any positive share, all circles get the lightest colour.
            canvas.circle(QPointF(x, y), r, ShareColour(largestShare > 0 ? point.noxShare / largestShare : 0),
                          kCircleBorder, 0.2);
            canvas.text(QRectF(x + r + 0.3, y - 1.5, 5, 3), Qt::AlignLeft | Qt::AlignVCenter,
                        QString::number(point.mode), small);
        }
    }

    // The colour scale, from no share to the largest.
    const QRectF legend(plot.right() + 5, plot.y() + 3, 3, plot.height() - 10);
    // Eleven even stops, bottom to top. The sixth falls exactly on 0.5, where ShareColour changes
    // its pair of colours, so the scale shows the same turn as the circles.
    std::vector<QColor> scale;
    for (int step = 0; step <= 10; ++step)
        scale.push_back(ShareColour(step / 10.0));
    canvas.verticalGradient(legend, scale);
    // Drawn after the gradient with a transparent fill, so that the outline stays on top and the
    // colours show through.
    canvas.box(legend, Qt::transparent, kFrameColour, 0.15);
    // The top of the scale carries the actual largest share, which lets a reader turn the relative
    // colours back into percentages.
    canvas.text(QRectF(legend.x() - 3, legend.y() - 3.2, 10, 3), Qt::AlignCenter, Percent(largestShare), small);
    canvas.text(QRectF(legend.x() - 3, legend.bottom() + 0.2, 10, 3), Qt::AlignCenter, QStringLiteral("0%"), small);
    return plot;
}

}  // namespace emission::report
