#include "ui/uncaught_error.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QWidget>

#include "core_errors.h"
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
    dialogs.message(owner, ApplicationTitle(), DefaultErrorBoxText(message), QMessageBox::Critical);
}

namespace {

// The message of any error: a text error's every byte, the text of any other data or file error,
// and for anything else, a fault of the program, that it is one and what is known of it.
QString MessageOf(std::exception_ptr error) {
    const QString fault = QStringLiteral("程序内部错误（不是数据的问题）：");
    try {
        std::rethrow_exception(error);
    } catch (const TextError& textError) {
        return DecodeGbk(textError.message());
    } catch (const DataError& dataError) {
        return DecodeGbk(dataError.what());
    } catch (const FileError& fileError) {
        return DecodeGbk(fileError.what());
    } catch (const std::bad_alloc&) {
        return fault + QStringLiteral("内存不足");
    } catch (const std::exception& programFault) {
        return fault + QString::fromLocal8Bit(programFault.what());
    } catch (...) {
        return fault + QStringLiteral("未知的错误");
    }
}

}  // namespace

void UncaughtErrorHandler::finish(std::exception_ptr error) noexcept {
    if (afterEachRun_) {
        try {
            afterEachRun_();
        } catch (...) {
            if (!error)
                error = std::current_exception();
        }
    }
    if (error)
        show(error);
}

void UncaughtErrorHandler::show(std::exception_ptr error) noexcept {
    try {
        ShowDefaultErrorBox(dialogs_, owner_, MessageOf(error));
    } catch (...) {
        // Not even the box could be shown (no memory left): there is no other way to report it.
    }
}

// The call is queued to the owner (or the application), which the handler outlives; a window
// that goes first takes the waiting call with it.
void UncaughtErrorHandler::reportLater(std::exception_ptr error) noexcept {
    if (reportWaiting_)
        return;
    QObject* context = owner_ ? static_cast<QObject*>(owner_) : QCoreApplication::instance();
    try {
        reportWaiting_ = QMetaObject::invokeMethod(
            context,
            [this, error] {
                show(error);
                reportWaiting_ = false;
            },
            Qt::QueuedConnection);
    } catch (...) {
        // No memory left even to queue the report: the callback's fallback answer stands.
    }
}

}  // namespace emission::ui
