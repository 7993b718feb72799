// emission-batch-report.so: the test reports of emission-batch --report, loaded by the program
// only for --report (batch_report.h).
#include "batch/batch_report.h"
#include "report/report_content.h"
#include "report/report_document.h"
#include "report/report_fields.h"

namespace emission::batch {

namespace {

// The reports are PDF documents of the report library's own making: no Qt application, platform
// or font database is needed, and workers write their reports in their own threads at the same
// time (the first of them reads the report's faces while the others wait).
class PdfReportRenderer : public ReportRenderer {
public:
    // The faces are read here, before the first file: memory that runs short for them stops the
    // run before it begins (std::bad_alloc), rather than failing every report, and under a limit on
    // memory the workers are counted with the faces in place.
    explicit PdfReportRenderer(const ReportFieldTexts& fields) {
        static_assert(std::tuple_size_v<ReportFieldTexts> == report::kReportFieldCount);
        for (std::size_t i = 0; i < fields.size(); ++i)
            fields_[i] = QString::fromLocal8Bit(fields[i]);
        report::ReadReportPdfFaces();
    }

    std::string render(const Workbook& book, const std::filesystem::path& dataFileName) const override {
        const report::ReportHeader header{fields_, QString::fromLocal8Bit(dataFileName.string()), report::ReportTime()};
        return report::RenderReportPdf(report::CollectReportContent(book), header).pdf;
    }

private:
    report::ReportFields fields_;
};

}  // namespace

}  // namespace emission::batch

extern "C" __attribute__((visibility("default"))) emission::batch::ReportRenderer* emission_start_reports(
    const emission::batch::ReportFieldTexts& fields) {
    return new emission::batch::PdfReportRenderer(fields);
}
