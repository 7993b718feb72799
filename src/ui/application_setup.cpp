#include "ui/application_setup.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>

#include "ui/fontconfig_hinting.h"

namespace emission::ui {

namespace {

const QString kMsSansSerif = QStringLiteral("MS Sans Serif");
constexpr int kFontPixelSize = 11;

// Faces that hold Latin and Chinese glyphs alike, in order of preference.
const QStringList kChineseFaces{QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC")};

}  // namespace

QString ApplicationTitle() {
    return QStringLiteral("压燃式发动机13与8工况排放计算程序");
}

QStringList InterfaceFontFamilies(const QStringList& installed) {
    QStringList families;
    if (installed.contains(kMsSansSerif))
        families << kMsSansSerif;
    for (const QString& face : kChineseFaces) {
        if (installed.contains(face))
            return families << face;
    }
    return QStringList{kMsSansSerif} + kChineseFaces;
}

void SetUpApplication(QApplication& app) {
    app.setDesktopFileName(QStringLiteral("emission-calculator"));
    // The classic style draws a panel as an etched frame with its caption in the top border, all
    // with lines. (Fusion draws that frame from an image, and the first image read makes Qt load
    // every image-format plugin before the window's first paint.)
    QApplication::setStyle(QStringLiteral("Windows"));
    // The nearest face to "MS Sans Serif" at 11 pixels, falling back to a face with Chinese glyphs,
    // hinted as the system's font configuration says.
    const QStringList families = InterfaceFontFamilies(QFontDatabase::families());
    QFont font(families);
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(kFontPixelSize);
    if (FontConfigTurnsHintingOff(families.constFirst(), kFontPixelSize))
        font.setHintingPreference(QFont::PreferNoHinting);
    app.setFont(font);
}

}  // namespace emission::ui
