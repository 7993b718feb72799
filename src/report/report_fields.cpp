#include "report/report_fields.h"

#include <QTimeZone>
#include <QtGlobal>

namespace emission::report {

namespace {

struct FieldText {
    const char* name;
    const char* caption;  // UTF-8
};

constexpr std::array<FieldText, kReportFieldCount> kFieldTexts{{
    {"engine-model", "发动机型号"},
    {"engine-number", "发动机编号"},
    {"test-date", "试验日期"},
    {"operator", "试验人员"},
    {"laboratory", "试验单位"},
    {"remark", "备注"},
}};

}  // namespace

QString ReportFieldName(ReportField field) {
    return QString::fromLatin1(kFieldTexts[static_cast<std::size_t>(field)].name);
}

QString ReportFieldCaption(ReportField field) {
    return QString::fromUtf8(kFieldTexts[static_cast<std::size_t>(field)].caption);
}

std::optional<ReportField> ReportFieldNamed(const QString& name) {
    for (std::size_t i = 0; i < kFieldTexts.size(); ++i)
        if (name == QLatin1String(kFieldTexts[i].name))
            return static_cast<ReportField>(i);
    return std::nullopt;
}

QDateTime ReportTime() {
    bool isNumber = false;
    const qint64 epoch = qEnvironmentVariable("SOURCE_DATE_EPOCH").toLongLong(&isNumber);
    if (isNumber)
        return QDateTime::fromSecsSinceEpoch(epoch, QTimeZone::utc());
    return QDateTime::currentDateTime();
}

}  // namespace emission::report
