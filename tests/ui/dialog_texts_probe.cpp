// Started by the window tests with a locale in its environment: sets the application up as the
// program does, opens the program's real dialogs in turn (the one-line input, a message box, the
// file-open dialog) and prints every button and label text each one shows, one per line, closing
// each dialog as soon as it is open.
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QTextStream>
#include <QTimer>

#include "ui/application_setup.h"
#include "ui/qt_dialogs.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    emission::ui::SetUpApplication(app);
    QTextStream out(stdout);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&out] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        for (const QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
            out << button->text() << '\n';
        for (const QLabel* label : dialog->findChildren<QLabel*>())
            out << label->text() << '\n';
        out.flush();
        dialog->reject();
    });
    poll.start(10);
    emission::ui::QtDialogs dialogs;
    dialogs.inputLine(nullptr, QStringLiteral("caption"), QStringLiteral("prompt"), 10);
    dialogs.message(nullptr, QStringLiteral("title"), QStringLiteral("text"), QMessageBox::Information);
    dialogs.openFileName(nullptr, {QStringLiteral("Text (*.txt)")});
    return 0;
}
