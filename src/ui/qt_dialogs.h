#pragma once

#include "ui/dialogs.h"

namespace emission::ui {

// The dialogs shown with Qt's own widgets.
class QtDialogs : public Dialogs {
public:
    std::optional<QString> InputLine(QWidget* owner, const QString& caption, const QString& prompt,
                                     int maxLength) override;
    void Message(QWidget* owner, const QString& title, const QString& text, QMessageBox::Icon icon) override;
    std::optional<QString> OpenFileName(QWidget* owner, const QStringList& filters) override;
    std::optional<QString> SaveFileName(QWidget* owner, const QString& caption, const QStringList& filters,
                                        const QString& defaultSuffix, const QString& suggestedName) override;
    std::optional<report::ReportFields> AskReportFields(QWidget* owner, const report::ReportFields& fields) override;
    bool SetUpPrinter(QWidget* owner, QPrinter& printer) override;
    SaveAnswer AskToSave(QWidget* owner, const QString& title, const QString& text) override;

private:
    QString lastOpenedName_;
};

}  // namespace emission::ui
