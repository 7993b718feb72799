#pragma once

#include <QString>
#include <exception>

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
// into a handler of the window runs through Run, which shows an escaping error in the default
// error box (application title as caption, error icon, OK) and then lets the event loop go on.
// Nothing is rolled back.
class UncaughtErrorHandler {
public:
    UncaughtErrorHandler(Dialogs& dialogs, QWidget* owner) : dialogs_(dialogs), owner_(owner) {}

    template <class Handler>
    void Run(Handler&& handler) {
        try {
            handler();
        } catch (const std::exception& error) {
            Show(error);
        }
    }

private:
    // The message is code page 936 text, as the core writes its messages.
    void Show(const std::exception& error);

    Dialogs& dialogs_;
    QWidget* owner_;
};

}  // namespace emission::ui
