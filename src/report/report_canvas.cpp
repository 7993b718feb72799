#include "report/report_canvas.h"

#include <algorithm>

namespace emission::report {

TextStyle Canvas::fitted(const TextStyle& style, const QString& text, double width) {
    const double natural = textWidth(style, text);
    if (natural <= width)
        return style;
    return {std::max(style.points * width / natural, style.points / 2), style.bold};
}

QString Canvas::elided(const TextStyle& style, const QString& text, double width) {
    if (textWidth(style, text) <= width)
        return text;
    // Characters, not UTF-16 units, so that no pair of surrogates is cut.
    const QList<uint> characters = text.toUcs4();
    const QString ellipsis = QStringLiteral("…");
    const auto shortened = [&](qsizetype kept) {
        const qsizetype head = (kept + 1) / 2, tail = kept / 2;
        return QString::fromUcs4(reinterpret_cast<const char32_t*>(characters.constData()), head) + ellipsis +
               QString::fromUcs4(reinterpret_cast<const char32_t*>(characters.constData() + characters.size() - tail), tail);
    };
    // The most characters kept that still fit: a text with more of them is never narrower.
    qsizetype low = 0, high = characters.size() - 1;
    while (low < high) {
        const qsizetype middle = (low + high + 1) / 2;
        if (textWidth(style, shortened(middle)) <= width)
            low = middle;
        else
            high = middle - 1;
    }
    return shortened(low);
}

}  // namespace emission::report
