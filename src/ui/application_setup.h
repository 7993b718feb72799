#pragma once

#include <QString>

class QApplication;

namespace emission::ui {

// The application title: the task-bar entry and the caption of the default error box.
QString ApplicationTitle();

// Program-wide settings made once at start, before the main window is created: the desktop entry
// that names the program on the task bar, and the typeface that every component uses.
void SetUpApplication(QApplication& app);

}  // namespace emission::ui
