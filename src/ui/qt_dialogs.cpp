/*
 * Builds each dialog on the stack, runs it modally with exec and turns the outcome into a plain
 * value. Anything but acceptance comes back as an empty optional, false or SaveAnswer::Cancel, so
 * callers can stop before they change anything. The message boxes pass their text through
 * ShownText first.
 */
#include "ui/qt_dialogs.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

#include "ui/report_fields_dialog.h"

namespace emission::ui {

namespace {

// A plain-text label breaks lines only on "\n".
QString ShownText(const QString& text) {
    QString shown = text;
    // Each "\r" becomes its own break: "a\rb" shows two lines, while "\r\n" would leave an empty
    // line between them.
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

}  // namespace

std::optional<QString> QtDialogs::inputLine(QWidget* owner, const QString& caption, const QString& prompt,
                                            int maxLength) {
    QInputDialog dialog(owner);
    dialog.setWindowTitle(caption);
    dialog.setLabelText(prompt);
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setTextValue(QString());
    // QInputDialog has no length limit of its own, so the limit goes on its line edit, which
    // exists once text input is set up above.
    dialog.findChild<QLineEdit*>()->setMaxLength(maxLength);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // An accepted empty line returns an empty string, which differs from the nullopt of a cancel.
    return dialog.textValue();
}

void QtDialogs::message(QWidget* owner, const QString& title, const QString& text, QMessageBox::Icon icon) {
    QMessageBox box(icon, title, ShownText(text), QMessageBox::Ok, owner);
    // Keeps file names or error texts that contain "<" or "&" from being rendered as rich text.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

std::optional<QString> QtDialogs::openFileName(QWidget* owner, const QStringList& filters) {
    QFileDialog dialog(owner);
    dialog.setFileMode(QFileDialog::AnyFile);  // a typed name need not exist
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setNameFilters(filters);
    if (!lastOpenedName_.isEmpty())
        dialog.selectFile(lastOpenedName_);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    // Remembered on acceptance, before the caller reads the file, so the next dialog preselects it
    // even if that reading fails. A cancel keeps the earlier name.
    lastOpenedName_ = dialog.selectedFiles().constFirst();
    return lastOpenedName_;
}

std::optional<QString> QtDialogs::saveFileName(QWidget* owner, const QString& caption, const QStringList& filters,
                                               const QString& defaultSuffix, const QString& suggestedName) {
    QFileDialog dialog(owner, caption);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptSave);  // asks before it replaces a file
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setNameFilters(filters);
    // Completes a name typed without a suffix: with "pdf", "report" comes back as "report.pdf". A
    // name that has a suffix keeps it.
    dialog.setDefaultSuffix(defaultSuffix);
    if (!suggestedName.isEmpty())
        dialog.selectFile(suggestedName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

std::optional<report::ReportFields> QtDialogs::askReportFields(QWidget* owner, const report::ReportFields& fields) {
    ReportFieldsDialog dialog(fields, owner);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // Returns a new set of fields; the ones passed in only fill the dialog, so a cancel leaves the
    // caller's values as they were.
    return dialog.fields();
}

bool QtDialogs::setUpPrinter(QWidget* owner, QPrinter& printer) {
    QPrintDialog dialog(&printer, owner);
    // The dialog works on the caller's printer, so the chosen settings are in it when this returns
    // true.
    return dialog.exec() == QDialog::Accepted;
}

Dialogs::SaveAnswer QtDialogs::askToSave(QWidget* owner, const QString& title, const QString& text) {
    QMessageBox box(QMessageBox::Warning, title, ShownText(text),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, owner);
    box.setTextFormat(Qt::PlainText);
    // The program's own words, whatever the system's language.
    box.button(QMessageBox::Save)->setText(QStringLiteral("保存"));
    box.button(QMessageBox::Discard)->setText(QStringLiteral("不保存"));
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("取消"));
    box.setDefaultButton(QMessageBox::Save);
    // Esc and the title bar's close button then count as Cancel, which reaches the default case
    // below.
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
    case QMessageBox::Save:
        return SaveAnswer::Save;
    case QMessageBox::Discard:
        return SaveAnswer::DontSave;
    default:
        return SaveAnswer::Cancel;
    }
}

}  // namespace emission::ui
