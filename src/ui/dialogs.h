#pragma once

#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <optional>

#include "report/report_fields.h"

class QPrinter;
class QWidget;

namespace emission::ui {

// Every modal dialog and message box of the program goes through this interface, so that tests
// can answer them without blocking. Texts are the program's own: a "\r" in a message stands for a
// line break.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    // A one-line text input with OK and Cancel; the field starts empty and takes at most
    // maxLength characters. The typed text on OK, nothing on Cancel or when the dialog is closed.
    virtual std::optional<QString> inputLine(QWidget* owner, const QString& caption, const QString& prompt,
                                             int maxLength) = 0;

    // A message box with one OK button.
    virtual void message(QWidget* owner, const QString& title, const QString& text, QMessageBox::Icon icon) = 0;

    // A file-open dialog offering the given filters (Qt's form, "Name (*.ext)"; only the names are
    // shown), the first one preselected; it starts with the name chosen last and accepts a typed
    // name that does not exist. The chosen name, or nothing on Cancel.
    virtual std::optional<QString> openFileName(QWidget* owner, const QStringList& filters) = 0;

    // A file-save dialog with a caption, offering the given filters as openFileName does and
    // starting with the suggested name (none where empty); a name typed without an extension gets
    // the default one. The chosen name, or nothing on Cancel.
    virtual std::optional<QString> saveFileName(QWidget* owner, const QString& caption, const QStringList& filters,
                                                const QString& defaultSuffix, const QString& suggestedName) = 0;

    // The identification fields of a test report, starting with the given ones. The fields as
    // entered on OK, nothing on Cancel.
    virtual std::optional<report::ReportFields> askReportFields(QWidget* owner, const report::ReportFields& fields) = 0;

    // The system's print dialog for the printer; whether the user chose to print.
    virtual bool setUpPrinter(QWidget* owner, QPrinter& printer) = 0;

    // A question whether to save before the work is lost, with the buttons "保存" (save), "不保存"
    // (don't save) and "取消" (cancel); closing the box answers Cancel.
    enum class SaveAnswer { Save, DontSave, Cancel };
    virtual SaveAnswer askToSave(QWidget* owner, const QString& title, const QString& text) = 0;
};

}  // namespace emission::ui
