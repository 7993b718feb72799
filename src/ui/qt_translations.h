#pragma once

class QCoreApplication;

namespace emission::ui {

// Loads Qt's own translations for the language of the system's locale, so that the texts Qt puts
// into the dialogs (the standard buttons, the file dialog) speak the user's language. The program's
// own texts are not translated.
void InstallQtTranslations(QCoreApplication& app);

}  // namespace emission::ui
