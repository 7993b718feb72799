#include "ui/application_setup.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>

#include "ui/fontconfig_hinting.h"
#include "ui/qt_translations.h"

namespace emission::ui {

namespace {

const QString kMsSansSerif = QStringLiteral("MS Sans Serif");
constexpr int kFontPixelSize = 11;

// Faces that hold Latin and Chinese glyphs alike and draw every one they claim, in order of
// preference. (WenQuanYi Micro Hei is not among them: it claims the degree-Celsius sign of the
// heading "T_Air_℃" but its glyph is empty, so Qt draws nothing there and does not fall back.)
const QStringList kChineseFaces{QStringLiteral("WenQuanYi Zen Hei"), QStringLiteral("Noto Sans CJK SC")};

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
    app.setFont(InterfaceFont());
    InstallQtTranslations(app);
}

QFont InterfaceFont() {
    const QStringList families = InterfaceFontFamilies(QFontDatabase::families());
    QFont font(families);
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(kFontPixelSize);
    if (FontConfigTurnsHintingOff(families.constFirst(), kFontPixelSize))
        font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

}  // namespace emission::ui
