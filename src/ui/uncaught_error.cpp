#include "ui/uncaught_error.h"

#include "ui/application_setup.h"
#include "ui/gbk_text.h"

namespace emission::ui {

QString DefaultErrorBoxText(const QString& message) {
    if (message.isEmpty() || message.back() <= QLatin1Char('.'))
        return message;
    return message + QLatin1Char('.');
}

void UncaughtErrorHandler::Show(const std::exception& error) {
    dialogs_.Message(owner_, ApplicationTitle(), DefaultErrorBoxText(DecodeGbk(error.what())),
                     QMessageBox::Critical);
}

}  // namespace emission::ui
