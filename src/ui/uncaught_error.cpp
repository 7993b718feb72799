#include "ui/uncaught_error.h"

#include <QFile>

#include "exchange/line_file_writer.h"
#include "sheets/text_error.h"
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

// The message of any error: a text error's every byte, a standard exception's what(), and a
// fixed text for anything else thrown.
QString MessageOf(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const TextError& textError) {
        return DecodeGbk(textError.Message());
    } catch (const std::exception& standardError) {
        return MessageText(standardError);
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

}  // namespace

void UncaughtErrorHandler::Finish(std::exception_ptr error) noexcept {
    if (afterEachRun_) {
        try {
            afterEachRun_();
        } catch (...) {
            if (!error)
                error = std::current_exception();
        }
    }
    if (error)
        Show(error);
}

void UncaughtErrorHandler::Show(std::exception_ptr error) noexcept {
    try {
        dialogs_.Message(owner_, ApplicationTitle(), DefaultErrorBoxText(MessageOf(error)), QMessageBox::Critical);
    } catch (...) {
        // Not even the box could be shown (no memory left): there is no other way to report it.
    }
}

}  // namespace emission::ui
