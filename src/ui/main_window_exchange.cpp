// The data exchange commands of the context menu: import from a text file, paste of one row from
// the clipboard, export of both sheets to a text file and save of the test data in the import's
// format. The work is the core's; these handlers ask the user, convert at the Qt boundary and show
// the outcome. Import, save and export leave the test data saved (in its file).
#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QUndoStack>
#include <filesystem>
#include <string>

#include "core_errors.h"
#include "exchange/export_file_name.h"
#include "exchange/export_text.h"
#include "exchange/import_failure_notice.h"
#include "exchange/import_file.h"
#include "exchange/line_file_writer.h"
#include "exchange/paste_row.h"
#include "exchange/saved_data_text.h"
#include "ui/dialogs.h"
#include "ui/native_files.h"
#include "qt_text/gbk_text.h"
#include "ui/main_window.h"

namespace emission::ui {

namespace {

// The open dialog's two filters, each a name followed by its patterns in parentheses: the dialog
// shows the names "文本文件(*.txt)" and "*.*", and the second lists every file, also one whose
// name has no dot.
QStringList TextFileFilters() {
    return {QStringLiteral("文本文件(*.txt) (*.txt)"), QStringLiteral("*.* (*)")};
}

}  // namespace

void MainWindow::importTestData() {
    try {
        const std::optional<QString> chosen = dialogs_.openFileName(this, TextFileFilters());
        if (!chosen)
            return;
        // Writes nothing unless every line it needs is there.
        recordTestDataChange([&] { ImportTestData(book_, NativePath(*chosen)); });
        undoStack_->setClean();
        dataFileName_ = *chosen;
    } catch (const FileError&) {  // the file cannot be read or lacks a line it needs
        dialogs_.message(this, DecodeGbk(kImportFailureTitle), DecodeGbk(kImportFailureText), QMessageBox::NoIcon);
    }
}

void MainWindow::pasteRow() {
    // A clipboard without text gives the empty text.
    const std::string text = EncodeGbk(QGuiApplication::clipboard()->text());
    // Nothing selected yet: the paste goes to row 1, and cell (1, 1) counts as selected.
    if (windowState_.DataCol == 0 || windowState_.DataRow == 0) {
        windowState_.DataCol = 1;
        windowState_.DataRow = 1;
    }
    recordTestDataChange([&] { PasteRow(book_, windowState_.DataRow, text); });
}

// A file that cannot be written is shown in the default error box, named with its full path.
void MainWindow::exportAllData() {
    const std::vector<std::string> lines = BuildExportLines(book_);
    const std::optional<QString> entered = dialogs_.inputLine(
        this, QStringLiteral("输入文件路径及名称 "), QStringLiteral("默认为当前路径：　　　　　　　　　"), 255);
    if (!entered)
        return;
    try {
        WriteLinesFile(ExportFilePath(NativePath(*entered)), lines);
    } catch (const FileWriteError& error) {
        ShowDefaultErrorBox(dialogs_, this, FileWriteErrorText(error));
        return;
    }
    undoStack_->setClean();
}

// A cell that the file cannot carry is named before a file is asked for. The file is written as
// the export writes its file.
void MainWindow::saveTestData() {
    std::vector<std::string> lines;
    try {
        lines = BuildSavedDataLines(book_);
    } catch (const UnsavableCellText& cell) {
        dialogs_.message(this, DecodeGbk(kImportFailureTitle),
                         QStringLiteral("%1 第%2工况的数据含有制表符或换行，无法保存。")
                             .arg(DecodeGbk(book_.testData.text(kHeadingCol, cell.row())))
                             .arg(cell.col()),
                         QMessageBox::Warning);
        return;
    }
    const std::optional<QString> chosen =
        dialogs_.saveFileName(this, QStringLiteral("保存试验数据"), TextFileFilters(), QStringLiteral("txt"), QString());
    if (!chosen)
        return;
    try {
        WriteLinesFile(NativePath(*chosen), lines);
    } catch (const FileWriteError& error) {
        ShowDefaultErrorBox(dialogs_, this, FileWriteErrorText(error));
        return;
    }
    undoStack_->setClean();
    dataFileName_ = *chosen;
}

}  // namespace emission::ui
