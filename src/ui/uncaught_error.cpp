#include "ui/uncaught_error.h"

#include <QFile>

#include "exchange/line_file_writer.h"
#include "ui/application_setup.h"
#include "ui/gbk_text.h"

namespace emission::ui {

QString DefaultErrorBoxText(const QString& message) {
    if (message.isEmpty() || message.back() <= QLatin1Char('.'))
        return message;
    return message + QLatin1Char('.');
}

namespace {

// A core message is code page 936 text, but a file error's message carries the file's path as the
// file system's bytes, with the system's reason in the same encoding.
QString MessageText(const std::exception& error) {
    if (dynamic_cast<const FileWriteError*>(&error))
        return QFile::decodeName(error.what());
    return DecodeGbk(error.what());
}

}  // namespace

void UncaughtErrorHandler::Show(const std::exception& error) {
    dialogs_.Message(owner_, ApplicationTitle(), DefaultErrorBoxText(MessageText(error)), QMessageBox::Critical);
}

}  // namespace emission::ui
