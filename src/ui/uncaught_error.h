#pragma once

#include <QString>
#include <exception>
#include <functional>

#include "ui/dialogs.h"

class QWidget;

namespace emission::ui {

// The default error box's text: the message followed by a full stop, unless the message already
// ends in "." or in a character that sorts before it (such as a blank, "!" or ")").
QString DefaultErrorBoxText(const QString& message);

// The default error box for a message: the application title as caption, the message by the rule
// above, an error icon and OK. A command that catches an error of its own shows it here too.
void ShowDefaultErrorBox(Dialogs& dialogs, QWidget* owner, const QString& message);

// The program-wide default handler for errors that no command catches. Qt's widget code is built
// without exception support, so an exception must never unwind through it: every entry from Qt
// into the program's code (commands, handlers of the sheets and the selector, the models' edits,
// event overrides and filters) runs through Run, which catches whatever escapes, shows it in the
// default error box (application title as caption, error icon, OK) and then lets the event loop
// go on; the callbacks that only read and must answer (cell data, the cell editor, the tooltip)
// run through Answer. Nothing is rolled back.
class UncaughtErrorHandler {
public:
    UncaughtErrorHandler(Dialogs& dialogs, QWidget* owner) : dialogs_(dialogs), owner_(owner) {}

    // What the window does after every entry, also a failed one and before its error box shows:
    // bring the views up to date with the sheets.
    void setAfterEachRun(std::function<void()> afterEachRun) { afterEachRun_ = std::move(afterEachRun); }

    template <class Handler>
    void run(Handler&& handler) noexcept {
        std::exception_ptr error;
        try {
            handler();
        } catch (...) {
            error = std::current_exception();
        }
        finish(error);
    }

    // For Qt's callbacks that must answer at once and may come many times a second, such as a
    // model's data or a delegate's editor (often from inside a paint): gives the handler's
    // result, or the fallback when it throws. The error box then shows once control is back in
    // the event loop, never inside the callback; errors while one is waiting or showing are
    // dropped, so that a repaint under the box cannot pile up boxes. No after-run step: such a
    // callback changes no sheet.
    template <class Result, class Handler>
    Result answer(Result fallback, Handler&& handler) noexcept {
        try {
            return handler();
        } catch (...) {
            reportLater(std::current_exception());
            return fallback;
        }
    }
    // The same for a callback that answers nothing.
    template <class Handler>
    void answer(Handler&& handler) noexcept {
        try {
            handler();
        } catch (...) {
            reportLater(std::current_exception());
        }
    }

private:
    // Runs the after-run step, then shows the first error of the entry, if any.
    void finish(std::exception_ptr error) noexcept;
    void show(std::exception_ptr error) noexcept;
    void reportLater(std::exception_ptr error) noexcept;

    Dialogs& dialogs_;
    QWidget* owner_;
    std::function<void()> afterEachRun_;
    bool reportWaiting_ = false;  // an error from Answer waits for its box or shows it now
};

}  // namespace emission::ui
