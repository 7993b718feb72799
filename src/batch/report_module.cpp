// emission-batch-report.so: the test reports of emission-batch --report, loaded by the program
// only for --report (batch_report.h).
#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>

#include "batch/batch_report.h"
#include "report/report_content.h"
#include "report/report_document.h"
#include "report/report_face.h"
#include "report/report_fields.h"

namespace emission::batch {

namespace {

// Qt's notes about the desktop session (no XDG_RUNTIME_DIR, ...) mean nothing offscreen and would
// come between the records and the progress line; only its errors go to standard error.
void PassOnQtErrors(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "emission-batch: %s\n", message.toLocal8Bit().constData());
}

// Workers draw reports in their own threads at the same time. Qt 6.4 allows it here: QPdfWriter
// and QPainter on a PDF device are reentrant, the offscreen platform has the ThreadedPixmaps
// capability that text and pictures outside the main thread need, the font database (fontconfig
// behind it) guards itself with a lock, and each thread keeps its own font engines.
class QtReportRenderer : public ReportRenderer {
public:
    explicit QtReportRenderer(const ReportFieldTexts& fields) {
        // The platform is chosen when the application starts; a display, where there is one, is
        // not used.
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        qInstallMessageHandler(PassOnQtErrors);
        application_ = std::make_unique<QGuiApplication>(argc_, argv_);
        // The report's face is added to the font database here, before the workers draw.
        report::ReportFamilies();
        static_assert(std::tuple_size_v<ReportFieldTexts> == report::kReportFieldCount);
        for (std::size_t i = 0; i < fields.size(); ++i)
            fields_[i] = QString::fromLocal8Bit(fields[i]);
    }

    std::string render(const Workbook& book, const std::filesystem::path& dataFileName) const override {
        const report::ReportHeader header{fields_, QString::fromLocal8Bit(dataFileName.string()), report::ReportTime()};
        return report::RenderReportPdf(report::CollectReportContent(book), header).toStdString();
    }

private:
    int argc_ = 1;
    char programName_[15] = "emission-batch";
    char* argv_[2] = {programName_, nullptr};
    std::unique_ptr<QGuiApplication> application_;
    report::ReportFields fields_;
};

}  // namespace

}  // namespace emission::batch

extern "C" __attribute__((visibility("default"))) emission::batch::ReportRenderer* emission_start_reports(
    const emission::batch::ReportFieldTexts& fields) {
    return new emission::batch::QtReportRenderer(fields);
}
