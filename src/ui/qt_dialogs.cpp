#include "ui/qt_dialogs.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>

namespace emission::ui {

std::optional<QString> QtDialogs::InputLine(QWidget* owner, const QString& caption, const QString& prompt,
                                            int maxLength) {
    QInputDialog dialog(owner);
    dialog.setWindowTitle(caption);
    dialog.setLabelText(prompt);
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setTextValue(QString());
    dialog.findChild<QLineEdit*>()->setMaxLength(maxLength);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

void QtDialogs::Message(QWidget* owner, const QString& title, const QString& text, QMessageBox::Icon icon) {
    // A plain-text label breaks lines only on "\n".
    QString shown = text;
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QMessageBox box(icon, title, shown, QMessageBox::Ok, owner);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

std::optional<QString> QtDialogs::OpenFileName(QWidget* owner, const QStringList& filters) {
    QFileDialog dialog(owner);
    dialog.setFileMode(QFileDialog::AnyFile);  // a typed name need not exist
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setNameFilters(filters);
    if (!lastOpenedName_.isEmpty())
        dialog.selectFile(lastOpenedName_);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    lastOpenedName_ = dialog.selectedFiles().constFirst();
    return lastOpenedName_;
}

}  // namespace emission::ui
