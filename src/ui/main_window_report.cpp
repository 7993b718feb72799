// The test report commands of the result view: the report as a PDF file, and printed. Both ask
// for the identification fields first; the fields entered are kept for the rest of the run.
#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>

#include "report/report_content.h"
#include "report/report_document.h"
#include "ui/command_menu.h"
#include "ui/dialogs.h"
#include "ui/main_window.h"
#include "ui/native_files.h"

namespace emission::ui {

report::ReportHeader MainWindow::currentReportHeader() const {
    return {reportFields_, dataFileName_.isEmpty() ? QString() : QFileInfo(dataFileName_).fileName(),
            report::ReportTime()};
}

// The save dialog suggests the data file's name with ".pdf", beside it.
void MainWindow::exportReport() {
    const std::optional<report::ReportFields> fields = dialogs_.askReportFields(this, reportFields_);
    if (!fields)
        return;
    reportFields_ = *fields;
    const QFileInfo dataFile(dataFileName_);
    const QString suggested = dataFileName_.isEmpty()
                                  ? QString()
                                  : dataFile.dir().filePath(dataFile.completeBaseName() + QStringLiteral(".pdf"));
    const std::optional<QString> chosen = dialogs_.saveFileName(
        this, QStringLiteral("导出试验报告"), {QStringLiteral("PDF 文件 (*.pdf)")}, QStringLiteral("pdf"), suggested);
    if (!chosen)
        return;
    const std::string pdf = report::RenderReportPdf(report::CollectReportContent(book_), currentReportHeader()).pdf;
    try {
        WriteWholeFile(NativePath(*chosen), pdf);
    } catch (const FileWriteError& error) {
        ShowDefaultErrorBox(dialogs_, this, FileWriteErrorText(error));
    }
}

void MainWindow::printReport() {
    const std::optional<report::ReportFields> fields = dialogs_.askReportFields(this, reportFields_);
    if (!fields)
        return;
    reportFields_ = *fields;
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(12, 12, 12, 12),
                                      QPageLayout::Millimeter));
    printer.setDocName(QStringLiteral("压燃式发动机排放试验报告"));
    if (!dialogs_.setUpPrinter(this, printer))
        return;
    report::PaintReport(printer, report::CollectReportContent(book_), currentReportHeader());
}

void MainWindow::offerReports(bool offered) {
    commandMenu_->exportReport->setVisible(offered);
    commandMenu_->printReport->setVisible(offered);
}

}  // namespace emission::ui
