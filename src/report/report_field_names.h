#pragma once

#include <array>
#include <string_view>

namespace emission::report {

// The command-line names of the report's identification fields, in the order of ReportField
// (report_fields.h). Plain C++, so that emission-batch reads its options without Qt.
inline constexpr std::array<std::string_view, 6> kReportFieldNames{
    "engine-model", "engine-number", "test-date", "operator", "laboratory", "remark",
};

}  // namespace emission::report
