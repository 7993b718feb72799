#include "ui/application_setup.h"

#include <QApplication>
#include <QFont>

namespace emission::ui {

QString ApplicationTitle() {
    return QStringLiteral("压燃式发动机13与8工况排放计算程序");
}

void SetUpApplication(QApplication& app) {
    app.setDesktopFileName(QStringLiteral("emission-calculator"));
    // The nearest face to "MS Sans Serif" at 11 pixels, falling back to a CJK face for the
    // Chinese texts.
    QFont font(QStringList{QStringLiteral("MS Sans Serif"), QStringLiteral("WenQuanYi Micro Hei"),
                           QStringLiteral("Noto Sans CJK SC")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    app.setFont(font);
}

}  // namespace emission::ui
