#pragma once

#include <array>
#include <filesystem>
#include <memory>
#include <string>

#include "sheets/workbook.h"

namespace emission::batch {

// The test reports of emission-batch --report are drawn by a module of their own,
// emission-batch-report.so (report_module.cpp: the report library with Qt Gui), which the program
// loads only for --report, so that a run without reports maps no Qt library: its start-up,
// memory and behaviour under a limit on virtual memory stay as they were.
class ReportRenderer {
public:
    virtual ~ReportRenderer() = default;
    // The report of an evaluated workbook as PDF bytes (empty where it could not be drawn), its
    // data file named `dataFileName` and its time from SOURCE_DATE_EPOCH or now. Called from the
    // worker threads at the same time.
    virtual std::string render(const Workbook& book, const std::filesystem::path& dataFileName) const = 0;
};

// The identification fields' values as the command line gives them, in the order of
// report::kReportFieldNames.
using ReportFieldTexts = std::array<std::string, 6>;

// The module's one entry point, exported under this name, called once per process: gives the
// renderer to the caller, with the report's faces read (std::bad_alloc where memory runs short).
inline constexpr char kStartReportsSymbol[] = "emission_start_reports";
using StartReportsFunction = ReportRenderer* (*)(const ReportFieldTexts& fields);

// Loads the module, from beside the program (the build tree) or from where it is installed, and
// starts it; the module stays loaded for the rest of the process. Throws std::runtime_error, naming
// the module and the loader's reason, where it cannot.
std::unique_ptr<ReportRenderer> LoadReportModule(const ReportFieldTexts& fields);

}  // namespace emission::batch
