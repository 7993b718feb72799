#include "ui/uncaught_error.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QWidget>

#include "number/text_error.h"
#include "ui/application_setup.h"
#include "qt_text/gbk_text.h"

namespace emission::ui {

QString DefaultErrorBoxText(const QString& message) {
    if (message.isEmpty() || message.back() <= QLatin1Char('.'))
        return message;
    return message + QLatin1Char('.');
}

void ShowDefaultErrorBox(Dialogs& dialogs, QWidget* owner, const QString& message) {
    dialogs.Message(owner, ApplicationTitle(), DefaultErrorBoxText(message), QMessageBox::Critical);
}

namespace {

// The message of any error: a text error's every byte, a standard exception's what(), and a
// fixed text for anything else thrown.
QString MessageOf(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const TextError& textError) {
        return DecodeGbk(textError.Message());
    } catch (const std::exception& standardError) {
        return DecodeGbk(standardError.what());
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
        ShowDefaultErrorBox(dialogs_, owner_, MessageOf(error));
    } catch (...) {
        // Not even the box could be shown (no memory left): there is no other way to report it.
    }
}

// The call is queued to the owner (or the application), which the handler outlives; a window
// that goes first takes the waiting call with it.
void UncaughtErrorHandler::ReportLater(std::exception_ptr error) noexcept {
    if (reportWaiting_)
        return;
    QObject* context = owner_ ? static_cast<QObject*>(owner_) : QCoreApplication::instance();
    try {
        reportWaiting_ = QMetaObject::invokeMethod(
            context,
            [this, error] {
                Show(error);
                reportWaiting_ = false;
            },
            Qt::QueuedConnection);
    } catch (...) {
        // No memory left even to queue the report: the callback's fallback answer stands.
    }
}

}  // namespace emission::ui
