/*
 * Declares the Qt implementation of the Dialogs interface, through which the main window asks its
 * questions. Each call stands alone except openFileName, which starts from the file accepted last
 * time.
 */
#pragma once

#include "ui/dialogs.h"

namespace emission::ui {

// The dialogs shown with Qt's own widgets.
class QtDialogs : public Dialogs {
public:
    std::optional<QString> inputLine(QWidget* owner, const QString& caption, const QString& prompt,
                                     int maxLength) override;
    void message(QWidget* owner, const QString& title, const QString& text, QMessageBox::Icon icon) override;
    std::optional<QString> openFileName(QWidget* owner, const QStringList& filters) override;
    std::optional<QString> saveFileName(QWidget* owner, const QString& caption, const QStringList& filters,
                                        const QString& defaultSuffix, const QString& suggestedName) override;
    std::optional<report::ReportFields> askReportFields(QWidget* owner, const report::ReportFields& fields) override;
    bool setUpPrinter(QWidget* owner, QPrinter& printer) override;
    SaveAnswer askToSave(QWidget* owner, const QString& title, const QString& text) override;

private:
    // Empty until a file is first accepted in openFileName; saveFileName neither reads nor sets
    // it. It lasts as long as this object and isn't stored anywhere.
    QString lastOpenedName_;
};

}  // namespace emission::ui
