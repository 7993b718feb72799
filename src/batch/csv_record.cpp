#include "batch/csv_record.h"

#include "exchange/quoted_field.h"

namespace emission::batch {

namespace {

bool NeedsQuotes(std::string_view field) {
    return field.find_first_of(",\"\r\n") != std::string_view::npos ||
           (!field.empty() && (field.front() == ' ' || field.back() == ' '));
}

void AppendField(std::string& out, std::string_view field) {
    if (NeedsQuotes(field))
        AppendQuotedField(out, field);
    else
        out += field;
}

}  // namespace

std::string CsvHeading(bool withReport) {
    std::string heading = "file,status";
    for (const std::string_view name : kQuantityNames)
        heading.append(",").append(name);
    for (const std::string_view name : kQuantityNames)
        heading.append(",").append(name).append(" verdict");
    return heading + (withReport ? ",message,report\n" : ",message\n");
}

void AppendCsvRecord(std::string& out, std::string_view file, const FileRecord& record, bool withReport) {
    AppendField(out, file);
    out += ',';
    AppendField(out, StatusName(record.status));
    for (const std::string& value : record.values) {
        out += ',';
        AppendField(out, value);
    }
    for (const auto& exceeds : record.exceeds) {
        out += ',';
        if (exceeds)
            AppendField(out, VerdictName(*exceeds));
    }
    out += ',';
    AppendField(out, record.message);
    if (withReport) {
        out += ',';
        AppendField(out, record.reportName);
    }
    out += '\n';
}

}  // namespace emission::batch
