#pragma once

#include <filesystem>
#include <string>

#include "calc/compute_run.h"
#include "exchange/export_text.h"
#include "exchange/import_file.h"
#include "sheets/startup_contents.h"

namespace emission::testing {

// The records' CSV heading line without --report.
inline constexpr char kCsvHeading[] =
    "file,status,CO,HC,NOx,PM,CO verdict,HC verdict,NOx verdict,PM verdict,message\n";

// The export file of a 13-mode data file with start-up settings, built by the core as the window
// builds it.
inline std::string ExpectedExport(const std::filesystem::path& dataFile) {
    Workbook book;
    FillStartupContents(book);
    ImportTestData(book, dataFile);
    ComputeResultSheet(book);
    std::string bytes;
    for (const std::string& line : BuildExportLines(book))
        bytes += line + "\r\n";
    return bytes;
}

}  // namespace emission::testing
