#include "ui/uncaught_error.h"

#include "ui/application_setup.h"
#include "ui/gbk_text.h"

namespace emission::ui {

QString DefaultErrorBoxText(const QString& message) {
    if (message.isEmpty() || message.back() <= QLatin1Char('.'))
        return message;
    return message + QLatin1Char('.');
}

void ShowDefaultErrorBox(Dialogs& dialogs, QWidget* owner, const QString& message) {
    dialogs.Message(owner, ApplicationTitle(), DefaultErrorBoxText(message), QMessageBox::Critical);
}

void UncaughtErrorHandler::Show(const std::exception& error) {
    ShowDefaultErrorBox(dialogs_, owner_, DecodeGbk(error.what()));
}

}  // namespace emission::ui
