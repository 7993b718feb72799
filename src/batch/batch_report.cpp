#include "batch/batch_report.h"

#include <cstdio>
#include <cstdlib>

#include "report/report_content.h"
#include "report/report_document.h"

namespace emission::batch {

namespace {

// Qt's notes about the desktop session (no XDG_RUNTIME_DIR, ...) mean nothing offscreen and would
// come between the records and the progress line; only its errors go to standard error.
void PassOnQtErrors(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "emission-batch: %s\n", message.toLocal8Bit().constData());
}

}  // namespace

BatchReports::BatchReports(const std::array<std::string, report::kReportFieldCount>& fields) {
    // The platform is chosen when the application starts; a display, where there is one, is not used.
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    qInstallMessageHandler(PassOnQtErrors);
    application_ = std::make_unique<QGuiApplication>(argc_, argv_);
    for (std::size_t i = 0; i < fields.size(); ++i)
        fields_[i] = QString::fromLocal8Bit(fields[i]);
}

std::string BatchReports::render(const Workbook& book, const std::filesystem::path& dataFileName) const {
    const report::ReportHeader header{fields_, QString::fromLocal8Bit(dataFileName.string()), report::ReportTime()};
    return report::RenderReportPdf(report::CollectReportContent(book), header).toStdString();
}

}  // namespace emission::batch
