#pragma once

#include <QDateTime>
#include <QString>
#include <array>
#include <optional>

namespace emission::report {

// The fields of the report's identification that the engineer fills in, all optional, in the
// order the report shows them.
enum class ReportField { EngineModel, EngineNumber, TestDate, Operator, Laboratory, Remark };
inline constexpr std::size_t kReportFieldCount = 6;
using ReportFields = std::array<QString, kReportFieldCount>;

// The field's name on a command line ("engine-model", ... "remark") and its Chinese caption.
QString ReportFieldName(ReportField field);
QString ReportFieldCaption(ReportField field);
std::optional<ReportField> ReportFieldNamed(const QString& name);

// What the report says besides the workbook: the engineer's fields, the data file's name (empty
// where the data did not come from a file) and the time the report was made.
struct ReportHeader {
    ReportFields fields;
    QString dataFile;
    QDateTime created;
};

// The time a report is made: SOURCE_DATE_EPOCH (seconds since 1970) where it is set, in UTC, so
// that two runs give the same report; otherwise now, in local time.
QDateTime ReportTime();

}  // namespace emission::report
