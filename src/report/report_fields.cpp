/*
 * Translates the report's identification fields between enum value, command-line name and caption,
 * with the enum value as the index into both tables, and picks the report's timestamp.
 */
#include "report/report_fields.h"

#include "report/report_field_names.h"

#include <QTimeZone>
#include <QtGlobal>

namespace emission::report {

namespace {

// The name table sets its own length, unlike the captions, so a field added on one side only stops
// the build here.
static_assert(kReportFieldNames.size() == kReportFieldCount);

// UTF-8
constexpr std::array<const char*, kReportFieldCount> kFieldCaptions{
    "发动机型号", "发动机编号", "试验日期", "试验人员", "试验单位", "备注",
};

}  // namespace

QString ReportFieldName(ReportField field) {
    const std::string_view name = kReportFieldNames[static_cast<std::size_t>(field)];
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

QString ReportFieldCaption(ReportField field) {
    return QString::fromUtf8(kFieldCaptions[static_cast<std::size_t>(field)]);
}

std::optional<ReportField> ReportFieldNamed(const QString& name) {
    for (std::size_t i = 0; i < kReportFieldNames.size(); ++i)
        if (name == QLatin1String(kReportFieldNames[i].data(), static_cast<qsizetype>(kReportFieldNames[i].size())))
            return static_cast<ReportField>(i);
    return std::nullopt;
}

QDateTime ReportTime() {
    bool isNumber = false;
    const qint64 epoch = qEnvironmentVariable("SOURCE_DATE_EPOCH").toLongLong(&isNumber);
    // An unset variable reads as empty text, which does not parse, so it and malformed text both
    // fall through to the clock; 0 parses and gives the start of 1970.
    if (isNumber)
        return QDateTime::fromSecsSinceEpoch(epoch, QTimeZone::utc());
    return QDateTime::currentDateTime();
}

}  // namespace emission::report
