#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

class QApplication;

namespace emission::ui {

// The application title: the task-bar entry and the caption of the default error box.
QString ApplicationTitle();

// The font families the window asks for, given the installed ones: "MS Sans Serif" where it is
// installed, followed by the first installed face with Chinese glyphs, so that Qt opens installed
// faces by name instead of asking fontconfig for substitutes of missing names. When no face with
// Chinese glyphs is installed, all the candidates, and fontconfig picks the nearest.
QStringList InterfaceFontFamilies(const QStringList& installed);

// The typeface every component uses: the nearest face to "MS Sans Serif" at 11 pixels, falling
// back to a face with Chinese glyphs, hinted as the system's font configuration says.
QFont InterfaceFont();

// Program-wide settings made once at start, before the main window is created: the desktop entry
// that names the program on the task bar, the style and the typeface that every component uses,
// and Qt's own dialog texts in the system's language.
void SetUpApplication(QApplication& app);

}  // namespace emission::ui
