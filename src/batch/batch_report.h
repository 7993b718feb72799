#pragma once

#include <QGuiApplication>
#include <array>
#include <filesystem>
#include <memory>
#include <string>

#include "report/report_fields.h"
#include "sheets/workbook.h"

namespace emission::batch {

// The test reports of emission-batch --report. Starts Qt's Gui on its offscreen platform, so that
// no display is needed, and draws each evaluated file's report with the report library. Built only
// where Qt Gui is (EMISSION_BATCH_REPORTS).
class BatchReports {
public:
    // Starts the QGuiApplication, on the calling thread (the main one), once per process. The
    // fields' values are the command line's bytes, read as the locale gives them (UTF-8 on Linux),
    // in the order of report::ReportField.
    explicit BatchReports(const std::array<std::string, report::kReportFieldCount>& fields);

    // The report of an evaluated workbook as PDF bytes, its data file named `dataFileName` and its
    // time from report::ReportTime(). Called from the worker threads at the same time: the
    // offscreen platform draws text and pictures on any thread (it has the ThreadedPixmaps
    // capability), the font database guards itself and each thread keeps its own font engines.
    std::string render(const Workbook& book, const std::filesystem::path& dataFileName) const;

private:
    int argc_ = 1;
    char programName_[15] = "emission-batch";
    char* argv_[2] = {programName_, nullptr};
    std::unique_ptr<QGuiApplication> application_;
    report::ReportFields fields_;
};

}  // namespace emission::batch
